// The place of use on the pages: the whole text where it fits, else the town
// and its country's code, never a word cut.
#include "siblings/zereruze/place_names.h"

#include <gtest/gtest.h>

#include "planner_fixtures.h"

namespace orbidex::zereruze {
namespace {

TEST(PlaceThatFits, TheWholeTextElseTheTownAndCountryCode) {
  struct Case {
    const char* place;
    std::size_t width;
    const char* shown;
  };
  for (const Case& c : {
           Case{"Melbourne, Victoria, Australia", 30, "Melbourne, Victoria, Australia"},
           Case{"Melbourne, Victoria, Australia", 21, "Melbourne, AU"},
           Case{"  Portland ,Oregon,  United States of America ", 21, "Portland, US"},
           Case{"Sao Tom\x82, Sao Tom\x82 and Pr\xA1ncipe", 20, "Sao Tom\x82, ST"},
           Case{"Chicago, USA", 21, "Chicago, USA"},
           Case{"Springfield, Narnia Federation", 21, "Springfield"},  // no code known
           Case{"Llanfair Pwllgwyngyll Gogerych, UK", 21, "Llanfair Pwllgwyngyll"},
           Case{"Saint-Jean-sur-Richelieu, Quebec, Canada", 20, ""},  // one word too long
           Case{"Boston", 3, ""},
           Case{"", 30, ""},
           Case{" , ,", 30, ""},
       })
    EXPECT_EQ(PlaceThatFits(c.place, c.width), c.shown) << c.place << " in " << c.width;
  EXPECT_EQ(CountryCodeOf("united states of america"), "US");
  EXPECT_EQ(CountryCodeOf("Narnia"), "");
}

// Every word of a long place name stands whole wherever the pages show it.
TEST(PlaceThatFits, NoPageOfAPlannerCutsAWordOfALongPlace) {
  for (const char* place : {"Melbourne, Victoria, Australia",
                            "Llanfair Pwllgwyngyll Gogerychwyrndrobwll, Isle of Anglesey, "
                            "United Kingdom",
                            "Saint-Jean-sur-Richelieu, Quebec, Canada"}) {
    astro::NatalDetails details = test::Person("LONG", 'B', 1, 2027);
    details.usePlace = place;
    details.birthPlace = place;
    const PlannerInputs inputs = test::Computed(details);
    std::string text;
    for (const Page& page : BuildPlannerPages(inputs)) text += test::PageText(page);
    std::string shownWhole;
    for (const std::string_view word :
         {"Melbourne", "Victoria", "Australia", "Pwllgwyngyll", "Gogerychwyrndrobwll", "Anglesey",
          "Kingdom", "Saint-Jean-sur-Richelieu", "Quebec", "Canada"}) {
      if (std::string_view(place).find(word) == std::string_view::npos) continue;
      const std::string start(word.substr(0, 5));
      for (std::size_t at = text.find(start); at != std::string::npos;
           at = text.find(start, at + 1)) {
        EXPECT_EQ(text.substr(at, word.size()), word) << place;
        shownWhole += std::string(word) + ";";
      }
    }
    // Each planner names its place somewhere.
    EXPECT_FALSE(shownWhole.empty()) << place;
  }
}

}  // namespace
}  // namespace orbidex::zereruze
