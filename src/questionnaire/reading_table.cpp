/*
 * Holds the written readings of the questionnaire and hands one out for a group, which stands for
 * a body, and a sign. The texts lie in one flat table, group after group with the signs in zodiac
 * order, so a reading's place is its whole identity and the lookup is plain arithmetic. While
 * compiling, each text is measured against the character, word and length rules of its group, and
 * a text that breaks one stops the build. Two small mappings turn a group into the natal file's
 * body number and into its printed glyph.
 */
#include "questionnaire/reading_table.h"

#include <array>
#include <cstddef>

#include "print_layout/glyph_codes.h"

namespace orbidex {

namespace {

// The array has exactly this many places, ten groups of twelve. One reading too many does not
// compile. One too few leaves an empty view in the last place, and its length of 0 is below the
// shortest allowed, so TableFits fails. A comma forgotten between two readings has the same
// effect, because the compiler joins neighbouring literals into one. The order within a group is
// not tested: two readings swapped there still compile and would be given out for each other's
// signs, so keep to the sign comments.
constexpr int kReadings = kReadingGroups * kSigns;

// In the order of the zodiac within each group. The readings never name a
// sign or a body: the reader must not be able to tell them apart by more
// than their content.
constexpr std::array<std::string_view, kReadings> kReadingTable = {
    // 1: Sun, character
    // Aries
    "You start things. When a plan is stuck, you are the one who says let's go, and you "
    "mean right now. You speak your mind, flare up fast, forgive just as fast and never "
    "hold a grudge for long.",
    // Taurus
    "You are steady, patient and hard to hurry. You like good food, soft chairs and "
    "things that last, and you build your life slowly and well. Once your mind is made "
    "up, nothing will move you.",
    // Gemini
    "Your mind never sits still. You read three books at once, talk to everyone at the "
    "party and know a little about almost everything. Boredom is your only enemy; a new "
    "idea is your sunshine.",
    // Cancer
    "Home and family come first with you. You remember birthdays, keep old letters and "
    "feed anyone who comes to the door. Behind a cautious shell you feel deeply and look "
    "after your own.",
    // Leo
    "You walk into a room and the room notices. You are warm, generous and proud, you "
    "love to be appreciated, and you give your heart to those who stand by you. Life is "
    "meant to be lived in color.",
    // Virgo
    "You notice what others miss: the typing error, the crooked picture, the better way "
    "to do it. You are modest, practical and kind, and you help quietly. Nobody, not even"
    " you, must be perfect.",
    // Libra
    "You see both sides of every question, which makes you fair and a little slow to "
    "decide. You love beauty, good manners and peace in the house, and you can make "
    "quarreling people friends again.",
    // Scorpio
    "You feel more than you show. You are loyal, private and determined, you see straight"
    " through a pretense, and once you set a goal you reach it. Friends tell you secrets "
    "because you keep them.",
    // Sagittarius
    "You are an optimist with a suitcase half packed. You love travel, big ideas and "
    "honest talk, sometimes too honest. Your good humor is catching, and you believe that"
    " things will work out fine.",
    // Capricorn
    "You take the long view. You are responsible, ambitious and patient, and you climb "
    "toward your goals one careful step at a time. People count on you, and behind the "
    "serious face hides a dry wit.",
    // Aquarius
    "You go your own way and think your own thoughts. You care about fairness for all, "
    "you are friendly with everyone, and you are happiest when you are a little ahead of "
    "your time.",
    // Pisces
    "You are gentle, imaginative and kind, and you feel what others feel almost before "
    "they do. You daydream easily, you love music and the sea, and you would rather give "
    "help than ask for it.",

    // 2: Mercury, thinking and talking
    // Aries
    "You think fast and speak faster. You decide in a moment and argue with spirit, then "
    "wonder what the fuss was about.",
    // Taurus
    "You learn slowly but you never forget. You think things through before you speak, "
    "and your word is reliable.",
    // Gemini
    "You are quick with words and quicker with jokes. You can talk your way into anything"
    " and out of most things.",
    // Cancer
    "You remember everything, especially how things felt. Your thinking follows your "
    "heart, and your memory is long.",
    // Leo
    "You tell a story well and like an audience. When you explain something, people "
    "listen and remember it.",
    // Virgo
    "You have a sharp, exact mind. Lists, plans and details are your friends, and you "
    "spot a mistake at once.",
    // Libra
    "You weigh every word and like to hear all opinions first. You are tactful, and you "
    "can say no so sweetly it sounds like yes.",
    // Scorpio
    "You think deeply and ask the questions others avoid. You are a fine detective and a "
    "finer keeper of secrets.",
    // Sagittarius
    "You think big and speak frankly. Details bore you, but you see the whole picture "
    "when others see only parts.",
    // Capricorn
    "You think in plans and timetables. Your advice is practical, your humor is dry, and "
    "your judgment is sound.",
    // Aquarius
    "Your ideas are original and sometimes startling. You like to argue for the fun of it"
    " and to try a new way.",
    // Pisces
    "You think in pictures and feelings more than in facts. You have a good ear for "
    "music, poetry and what is left unsaid.",

    // 3: Venus, love and taste
    // Aries
    "In love you are ardent and direct. You fall quickly, you chase what you want, and "
    "you hate to be kept waiting.",
    // Taurus
    "You are a faithful, affectionate partner. A good meal, a warm hand and a quiet "
    "evening please you most.",
    // Gemini
    "You need a partner who can talk and laugh with you. Flirting is a game you play "
    "well, and you like variety.",
    // Cancer
    "You love tenderly and protectively. A happy home with the one you love is the "
    "treasure you want most in life.",
    // Leo
    "You love grandly and generously, with flowers and big gestures. You want to be "
    "adored, and you adore in return.",
    // Virgo
    "You show love by doing things: mending, helping, remembering. You are shy about "
    "feelings but true in deeds.",
    // Libra
    "Romance and harmony matter to you. You have good taste, you dislike quarrels, and "
    "you shine when you are in love.",
    // Scorpio
    "You love with your whole being and expect the same. Your passions run deep, and you "
    "are fiercely loyal.",
    // Sagittarius
    "You love freedom as much as your partner, and you want someone to share your "
    "adventures and your laughter.",
    // Capricorn
    "You are careful in love and slow to commit, but once you do you stay. You show "
    "affection by being dependable.",
    // Aquarius
    "You want a partner who is also your friend. You need room to breathe, and you are "
    "loyal in your own way.",
    // Pisces
    "You are romantic, gentle and forgiving. You see the best in the one you love, "
    "sometimes more than is there.",

    // 4: Mars, drive and temper
    // Aries
    "You have energy to spare and the courage to use it. You act first and think later, "
    "and you love a challenge.",
    // Taurus
    "You work slowly and steadily and never give up. Push you, though, and you will dig "
    "in your heels for good.",
    // Gemini
    "Your energy goes in many directions at once. You fight with words, and you win most "
    "arguments with wit.",
    // Cancer
    "You fight hardest for your family and your home. Your anger builds slowly and is "
    "hidden, but it is real.",
    // Leo
    "You act with flair and like to lead. You put your whole heart into what you do, and "
    "you want it to be seen.",
    // Virgo
    "You work hard and carefully, and you get things done right. You would rather fix a "
    "problem than argue about it.",
    // Libra
    "You prefer talking things out to fighting. You work best with a partner, and you "
    "stand up for what is fair.",
    // Scorpio
    "You have great staying power. You rarely show your anger, you never forget a wrong, "
    "and you do not quit.",
    // Sagittarius
    "You are restless and enthusiastic, quick to take up a cause and ready to go anywhere"
    " at a moment's notice.",
    // Capricorn
    "You are ambitious and disciplined. You aim high, work long hours, and reach the top "
    "by sheer persistence.",
    // Aquarius
    "You work for causes and ideals rather than for yourself. You are stubborn when you "
    "know you are right.",
    // Pisces
    "You work best when you believe in what you are doing. You avoid open fights and get "
    "your way by going around.",

    // 5: Jupiter, luck and growth
    // Aries
    "Luck comes to you when you take the first step. Bold moves pay off for you more "
    "often than careful ones.",
    // Taurus
    "Your good fortune grows slowly and surely, like a garden. Money and comfort come to "
    "you by patient work.",
    // Gemini
    "Luck comes through people you meet and things you learn. A chance remark or a short "
    "trip can open doors.",
    // Cancer
    "Your blessings are found close to home. Family, old friends and a kind heart bring "
    "you good fortune.",
    // Leo
    "Generosity is your lucky charm. The more you give and the bigger you dream, the more"
    " comes back to you.",
    // Virgo
    "Your luck comes from being useful. Careful work and a helpful attitude bring you "
    "rewards in the long run.",
    // Libra
    "Partners and friends bring you luck. You do best in life when you work together with"
    " others.",
    // Scorpio
    "Your luck often comes after a hard time. You grow stronger through trouble and come "
    "out ahead.",
    // Sagittarius
    "You are one of the lucky ones. Travel, study and faith in the future bring you the "
    "best things in life.",
    // Capricorn
    "Success comes to you late but it lasts. Every year you have built on the year "
    "before.",
    // Aquarius
    "Your luck lies in new ideas and good friends. Groups, clubs and causes bring out the"
    " best in you.",
    // Pisces
    "Your kindness is rewarded when you least expect it. Trust your hunches; they are "
    "luckier than you think.",

    // 6: Saturn, duty and lessons
    // Aries
    "You must learn patience. You work best on your own, and your hardest lesson is to "
    "finish what you start.",
    // Taurus
    "You worry about money and security more than you need to. Hard work gives you a "
    "solid, lasting reward.",
    // Gemini
    "You take learning seriously and may have felt slow at school. In the end your "
    "careful mind serves you well.",
    // Cancer
    "You carry responsibility for your family. You may hide your feelings, but in time "
    "you learn to let them show.",
    // Leo
    "You want respect, and you earn it the hard way. You may doubt yourself, yet you lead"
    " well when you must.",
    // Virgo
    "You are hard on yourself and may worry about your health or your work. Learn to "
    "rest; you have earned it.",
    // Libra
    "You take partnerships and promises very seriously. You keep your agreements, and you"
    " expect others to do so.",
    // Scorpio
    "You keep a firm control over yourself and your feelings. You are tough in a crisis, "
    "and you endure.",
    // Sagittarius
    "You question what you are told and form your own beliefs. Your wisdom comes from "
    "experience, not books.",
    // Capricorn
    "You were old when you were young and grow younger as you age. Duty is your habit, "
    "and you do it well.",
    // Aquarius
    "You are loyal to your principles and to your friends. You can be stubborn, but you "
    "build things that last.",
    // Pisces
    "You feel other people's troubles as if they were your own. Your lesson is to help "
    "without sinking yourself.",

    // 7: Uranus, change and originality
    // Aries
    "You welcome change and sometimes start it yourself. You cannot stand to be held back"
    " by old rules.",
    // Taurus
    "Sudden changes in money or home life have shaped you. You have learned to find new "
    "ways to feel secure.",
    // Gemini
    "Your mind jumps to new ideas in a flash. You are drawn to new inventions, gadgets "
    "and ways of talking.",
    // Cancer
    "Your home life has seen surprises. You want a family life that is free, not one "
    "bound by old customs.",
    // Leo
    "You express yourself in ways nobody expects. Your creative streak is original and a "
    "little rebellious.",
    // Virgo
    "You look for new and better methods at work. You have a knack for machines, tools "
    "and clever solutions.",
    // Libra
    "You want partnerships that give both people freedom. You believe in fairness and new"
    " ways of living together.",
    // Scorpio
    "Deep changes come to you suddenly, and you rise to meet them. You have a strong will"
    " and a keen intuition.",
    // Sagittarius
    "You are a free thinker who loves new places and ideas. Old dogma holds no power over"
    " you.",
    // Capricorn
    "You respect tradition but want to reform it. You can turn old structures into "
    "something new and useful.",
    // Aquarius
    "You are a true original, ahead of your time. Friends value you for your independence"
    " and your ideals.",
    // Pisces
    "Your intuition comes in flashes. You are drawn to the mysteries of life and to new "
    "ways of helping others.",

    // 8: Neptune, dreams and ideals
    // Aries
    "You dream of heroic deeds. Your ideals give you courage, and you are ready to fight "
    "for a beautiful cause.",
    // Taurus
    "You dream of beauty you can touch: a garden, a fine house, music. You believe a good"
    " life is possible.",
    // Gemini
    "Your imagination is lively and full of stories. You may enjoy writing, acting or "
    "telling tall tales.",
    // Cancer
    "You dream of a perfect home and a loving family. You are sensitive to moods and the "
    "feeling of a place.",
    // Leo
    "You dream of love and of glamour. You have a flair for drama, and you enjoy the "
    "magic of the stage.",
    // Virgo
    "You dream of serving others and making the world healthier. You find poetry in "
    "small, useful things.",
    // Libra
    "You dream of perfect love and a peaceful world. Art, music and beautiful things move"
    " you deeply.",
    // Scorpio
    "You are drawn to mysteries and hidden things. Your inner life is rich, and your "
    "intuition is strong.",
    // Sagittarius
    "You dream of faraway places and a better world. You are an idealist and a seeker of "
    "meaning.",
    // Capricorn
    "You dream practical dreams and then build them. You want your ideals to stand on "
    "solid ground.",
    // Aquarius
    "You dream of a world where all people are free and equal. Your hopes are large and "
    "generous.",
    // Pisces
    "You are a dreamer with a big heart and a rich imagination. You feel close to nature,"
    " music and the sea.",

    // 9: Pluto, power and renewal
    // Aries
    "You have a strong will and a pioneer spirit. You can begin again from nothing, and "
    "you often do.",
    // Taurus
    "You hold on to what you have with great strength. Your values run deep, and you can "
    "rebuild your wealth.",
    // Gemini
    "Your words can be powerful. You want to get to the bottom of things and you ask "
    "until you find out.",
    // Cancer
    "Your roots and your family have shaped you strongly. You protect your own with great"
    " power.",
    // Leo
    "You have a powerful presence and a wish to make your mark. You are able to change "
    "yourself completely.",
    // Virgo
    "You can change things through hard work and careful analysis. You clean up what "
    "others leave behind.",
    // Libra
    "Your relationships change you deeply. You seek justice, and you can bring about "
    "fairness by persuasion.",
    // Scorpio
    "You have intense power of feeling. Crises renew you, and you can come back stronger "
    "from any loss.",
    // Sagittarius
    "Your beliefs have great power over you. You search for truth and are changed by what"
    " you find.",
    // Capricorn
    "You have a drive to build and to hold power wisely. You can reform the institutions "
    "you work in.",
    // Aquarius
    "You have the power to change groups and communities. You work for the future of all "
    "people.",
    // Pisces
    "Your compassion has hidden strength. You can heal others and yourself through faith "
    "and understanding.",

    // 10: Moon, moods; never printed
    "Your moods flare up and blow over fast.",         // Aries
    "You are calm and content with simple things.",    // Taurus
    "Your moods change with the conversation.",        // Gemini
    "You feel at home wherever you feel loved.",       // Cancer
    "You need warmth, praise and a little fuss.",      // Leo
    "You calm yourself by keeping busy.",              // Virgo
    "You feel best when all around you is peaceful.",  // Libra
    "Your feelings are deep and well guarded.",        // Scorpio
    "A change of scene lifts your spirits.",           // Sagittarius
    "You keep your feelings under control.",           // Capricorn
    "You feel most yourself among friends.",           // Aquarius
    "You soak up the moods of those around you.",      // Pisces
};

// Both ends are allowed lengths: with {39, 129} a text of 39 or of 129 characters passes, one of
// 38 or 130 does not. They count the characters of the joined literal, blanks and punctuation
// included, not of one source line.
struct LengthRange {
  std::size_t shortest;
  std::size_t longest;
};

// Group 1 reads the whole character, the others one side of it; the lengths
// keep every choice of readings inside a printed test case block.
constexpr LengthRange LengthsOf(int group) {
  // This test has to come first, since group 1 would also pass the next one. Its range does not
  // touch the others: the longest text allowed elsewhere has 129 characters, the shortest here
  // 158. A reading that slips from group 2 into group 1, after an entry is lost, is therefore
  // rejected for its length.
  if (group == 1) return {158, 202};
  // Groups 2 up to the last printed one share a range. Raising the upper end lets a printed block
  // grow longer, so it must be weighed against the room the block has on the sheet, not just
  // against the new text.
  if (group <= kPrintedGroups) return {39, 129};
  // What remains is the Moon's group, with its one-sentence moods. "You calm yourself by keeping
  // busy." has 34 characters: inside this range, but too short for the groups above, which start
  // at 39.
  return {21, 52};
}

// Plain ASCII without double quotes, words of at most 16 characters, and
// the group's lengths: what the printed page and its wrap rely on.
constexpr bool ReadingFits(std::string_view text, int group) {
  // The group is taken on trust here; TableFits derives it from the entry's index. The same text
  // can pass in one group and fail in another, so the group must be the one the entry really
  // stands in.
  const LengthRange range = LengthsOf(group);
  // size() counts bytes, which equals the number of printed characters only because the loop below
  // turns away anything outside ASCII. An empty place in the table ends here too, as each range
  // starts well above 0.
  if (text.size() < range.shortest || text.size() > range.longest) return false;
  // Length of the run of non-blank characters that ends at the current one. It starts at 0, so a
  // text that begins with a word is counted correctly from its first letter.
  std::size_t word = 0;
  for (char c : text) {
    // A byte above 127 is refused whichever way the platform treats char: signed, it is negative
    // and below the blank; unsigned, it is above the tilde. Typographic quotes, dashes and
    // accented letters therefore fail, as do tabs and line breaks. Write a plain apostrophe, as in
    // "let's".
    if (c < ' ' || c > '~' || c == '"') return false;
    // Only a blank ends a word. Punctuation and hyphens count as part of it, so "understanding."
    // makes 14, its full stop included, and two words joined by a hyphen are measured as one.
    word = c == ' ' ? 0 : word + 1;
    // Tested at each character rather than at the blank, so the last word, which has no blank
    // after it, is held to the limit as well. A run of 16 passes and the seventeenth character
    // fails.
    if (word > 16) return false;
  }
  return true;
}

// Walks the whole table and stops at the first reading that does not fit. Being constexpr, it can
// run inside the static_assert below, which needs every function it calls and the table itself to
// stay constexpr too.
constexpr bool TableFits() {
  // Whole-number division recovers the group from the flat index, the reverse of the sum in
  // ReadingText. With twelve signs, index 11 gives 11 / 12 + 1 = 1, the last reading of the Sun,
  // and index 12 gives 2, the first of Mercury. Index 28 gives 3, so that text is measured as one
  // of Venus. Change the layout of the table and both places must change together.
  for (std::size_t i = 0; i < kReadingTable.size(); ++i)
    if (!ReadingFits(kReadingTable[i], static_cast<int>(i) / kSigns + 1)) return false;
  return true;
}
// The check costs nothing when the program runs, and the code that wraps or prints a reading can
// count on these rules without testing again. When a new text stops the build here, shorten or
// reword it; widening a range instead changes how much a printed block may have to hold.
static_assert(TableFits(), "a reading breaks the table's character or length rules");

}  // namespace

// Both numbers count from 1, groups in the order of the table's headings and signs from Aries as
// 1, which is also how SignOfLongitude numbers them. The view returned points into string
// literals, so it stays valid for the whole run and the caller need not copy it.
std::string_view ReadingText(int group, int sign) {
  // Numbers outside the table give an empty view instead of reading past the array. Its size is 0
  // and its data() is null, so test for empty before handing the pointer to anything that expects
  // a C string.
  if (group < 1 || group > kReadingGroups || sign < 1 || sign > kSigns) return {};
  // Group 3 and sign 5 give (3 - 1) * 12 + 5 - 1 = 28, the Leo reading of Venus. The sum is done
  // in int and converted afterwards; the test above has already made sure that it cannot be
  // negative, which would turn into a huge index.
  return kReadingTable[static_cast<std::size_t>((group - 1) * kSigns + sign - 1)];
}

// The natal file's number for the group's body, where the Sun is 1. Groups 2 to 9 move up by one
// and so pass over body 2: Mercury, group 2, is body 3, Jupiter, group 5, is body 6, and Pluto,
// group 9, is body 10. GroupGlyph then takes one off again, so Jupiter's glyph is number 5. Do not
// use a group number directly as an index into the natal longitudes; beyond the Sun it would pick
// the body before.
int GroupBody(int group) { return group == 1 ? 1 : group + 1; }

// The natal file counts its bodies from 1, the glyphs from the Sun as 0.
char GroupGlyph(int group) { return BodyGlyph(GroupBody(group) - 1); }

}  // namespace orbidex
