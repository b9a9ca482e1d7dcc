// Barring the literals that give a fact, and giving each effect back what it had.
#include "partition/generic/barred_literals.h"

#include "numsearch/hand_built_task.h"

namespace korvex::testing {
namespace {

// Fact 0 is given by two literals, of which the second cannot fire anyway, and by an action.
TEST(BarredLiterals, EachEffectGetsBackWhatItHad) {
  start_task(2);
  add_action({.A = {0}}, "timed-initial-literals-1");
  add_action({.A = {0}, .illegal = true}, "timed-initial-literals-2");
  add_action({.A = {0}});
  add_action({.A = {1}}, "timed-initial-literals-3");
  BarredLiterals literals;
  ASSERT_TRUE(literals.bar_givers_of(std::vector{0}));
  EXPECT_THAT(literals.effects, ElementsAre(0, 1));
  EXPECT_FALSE(literals.bar_givers_of(std::vector{0}));
  {
    const LiteralsBarred bar(literals);
    EXPECT_TRUE(dis_gef_conn[0].illegal);
    EXPECT_TRUE(dis_gef_conn[1].illegal);
    EXPECT_FALSE(dis_gef_conn[2].illegal);
  }
  EXPECT_FALSE(dis_gef_conn[0].illegal);
  EXPECT_TRUE(dis_gef_conn[1].illegal);
  // A later round bars more, and still leaves the one that could not fire as it was.
  ASSERT_TRUE(literals.bar_givers_of(std::vector{1}));
  { const LiteralsBarred bar(literals); }
  EXPECT_FALSE(dis_gef_conn[0].illegal);
  EXPECT_TRUE(dis_gef_conn[1].illegal);
  EXPECT_FALSE(dis_gef_conn[3].illegal);
}

}  // namespace
}  // namespace korvex::testing
