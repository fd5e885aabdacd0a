// The adapter to KDE's holiday library: Qt's strings and dates in, the
// package's code page 437 and civil dates out.
#include <KHolidays/HolidayRegion>
#include <QDate>
#include <QString>
#include <QStringList>

#include <algorithm>

#include "platform/cp437.h"
#include "public_holidays/public_holidays.h"

namespace orbidex::public_holidays {

namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

// A letter code page 437 has stands for itself; another is written as its
// base letter when it has one ("ł" has none and is left out).
std::string Cp437Text(const QString& text) {
  std::string out;
  // Composed first: a file may spell "ä" as "a" and a combining mark.
  for (const QChar ch : text.normalized(QString::NormalizationForm_C)) {
    int code = Cp437FromCodePoint(ch.unicode());
    if (code < 0) {
      const QString base = QString(ch).normalized(QString::NormalizationForm_D);
      code = base.isEmpty() ? -1 : Cp437FromCodePoint(base.front().unicode());
    }
    if (code >= 32) out += static_cast<char>(code);
  }
  return out;
}

QDate ToQDate(const astro::CivilDate& date) { return QDate(date.year, date.month, date.day); }

}  // namespace

std::vector<RegionEntry> Regions() {
  std::vector<RegionEntry> regions;
  for (const QString& code : KHolidays::HolidayRegion::regionCodes())
    regions.push_back({Utf8(code), Utf8(KHolidays::HolidayRegion::countryCode(code)),
                       Utf8(KHolidays::HolidayRegion::languageCode(code)),
                       Utf8(KHolidays::HolidayRegion::name(code)),
                       Utf8(KHolidays::HolidayRegion::description(code))});
  return regions;
}

bool IsRegion(std::string_view code) {
  return !code.empty() && KHolidays::HolidayRegion::regionCodes().contains(Q(code));
}

std::string RegionName(std::string_view code) {
  return IsRegion(code) ? Cp437Text(KHolidays::HolidayRegion::name(Q(code))) : std::string();
}

std::vector<PublicHoliday> PublicHolidays(std::string_view code, const astro::CivilDate& first,
                                          const astro::CivilDate& last) {
  std::vector<PublicHoliday> found;
  if (!IsRegion(code)) return found;
  const KHolidays::HolidayRegion region(Q(code));
  const std::int32_t from = astro::DayNumber(first);
  const std::int32_t to = astro::DayNumber(last);
  for (const KHolidays::Holiday& h :
       region.rawHolidays(ToQDate(first), ToQDate(last), QStringLiteral("public"))) {
    const QDate start = h.observedStartDate();
    const std::string name = Cp437Text(h.name());
    if (!start.isValid() || name.empty()) continue;
    const astro::CivilDate day{start.year(), start.month(), start.day()};
    for (int i = 0; i < std::max(1, h.duration()); ++i) {
      const astro::CivilDate on = astro::AddDays(day, i);
      const std::int32_t n = astro::DayNumber(on);
      if (n >= from && n <= to) found.push_back({on, name});
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const PublicHoliday& a, const PublicHoliday& b) {
    return astro::DayNumber(a.date) < astro::DayNumber(b.date);
  });
  return found;
}

}  // namespace orbidex::public_holidays
