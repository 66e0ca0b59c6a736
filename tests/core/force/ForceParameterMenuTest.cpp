/*
 * Clicks force parameters up and down from their defaults and checks where each value stops, how
 * the spring lengths limit one another and how values become text. The table rows feed MenuBounds,
 * which reads the chosen parameter through Value around each click. Every test starts from a fresh
 * ForceParameters, so no state passes between them.
 */
#include <gtest/gtest.h>

#include "force/ForceParameterMenu.h"

namespace {

struct MenuCase {
  ForceKnob knob;
  bool increase;
  int expectedChanges;  // from the defaults until the bound holds the value
  double expectedEnd;
};

double Value(const ForceParameters& p, ForceKnob knob) {
  switch (knob) {
    case ForceKnob::FrictionStandby:
      return p.frictionStandby;
    case ForceKnob::FrictionMovement:
      return p.frictionMovement;
    case ForceKnob::Kulon:
      return p.kulon;
    case ForceKnob::Gook:
      return p.gook;
    case ForceKnob::SpringNormal:
      return p.springNormal;
    case ForceKnob::SpringMax:
      return p.springMax;
    case ForceKnob::SpringMin:
      return p.springMin;
  }
  return 0;
}

class MenuBounds : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuBounds, StopAtTheirLimit) {
  const MenuCase c = GetParam();
  ForceParameters p;
  int changes = 0;
  // The longest row needs 245 clicks, so 1000 leave plenty that press against the bound and must
  // change nothing.
  for (int click = 0; click < 1000; ++click) {
    const double before = Value(p, c.knob);
    c.increase ? IncreaseForceParameter(p, c.knob) : DecreaseForceParameter(p, c.knob);
    if (Value(p, c.knob) != before) ++changes;
  }
  EXPECT_EQ(changes, c.expectedChanges);
  // Repeated steps such as 0.02 gather rounding errors, hence a tolerance here.
  EXPECT_NEAR(Value(p, c.knob), c.expectedEnd, 1e-9);
  EXPECT_LT(p.springMin, p.springNormal);
  EXPECT_LT(p.springNormal, p.springMax);
}

// Counts follow from default and step: 0.15 less 7 steps of 0.02 is 0.01. The spring rows end 10
// short of a neighbour where one is in the way: springMin rises 30, 40, 50, 60 and stops below
// springNormal's 70.
INSTANTIATE_TEST_SUITE_P(
    ForceParameterMenu, MenuBounds,
    testing::Values(MenuCase{ForceKnob::FrictionStandby, false, 7, 0.01},
                    MenuCase{ForceKnob::FrictionStandby, true, 18, 0.51},
                    MenuCase{ForceKnob::FrictionMovement, false, 4, 0.02},
                    MenuCase{ForceKnob::FrictionMovement, true, 20, 0.5},
                    MenuCase{ForceKnob::Gook, false, 5, 0}, MenuCase{ForceKnob::Gook, true, 245, 0.5},
                    MenuCase{ForceKnob::Kulon, false, 30, 0}, MenuCase{ForceKnob::Kulon, true, 20, 10000},
                    MenuCase{ForceKnob::SpringMin, false, 2, 10}, MenuCase{ForceKnob::SpringMin, true, 3, 60},
                    MenuCase{ForceKnob::SpringNormal, false, 3, 40},
                    MenuCase{ForceKnob::SpringNormal, true, 37, 440},
                    MenuCase{ForceKnob::SpringMax, false, 37, 80},
                    MenuCase{ForceKnob::SpringMax, true, 55, 1000}));

TEST(ForceParameterMenu, SpringLengthsHoldEachOther) {
  // Min. Length up to its limit leaves Normal Length no room to go down, and so on.
  ForceParameters p;
  for (int i = 0; i < 10; ++i) IncreaseForceParameter(p, ForceKnob::SpringMin);
  DecreaseForceParameter(p, ForceKnob::SpringNormal);
  EXPECT_EQ(p.springMin, 60);
  EXPECT_EQ(p.springNormal, 70);
  // Only 37 of these clicks count, 450 down to 80, one step above springNormal.
  for (int i = 0; i < 100; ++i) DecreaseForceParameter(p, ForceKnob::SpringMax);
  EXPECT_EQ(p.springMax, 80);
  IncreaseForceParameter(p, ForceKnob::SpringNormal);
  EXPECT_EQ(p.springNormal, 70);
}

TEST(ForceParameterMenu, TextIsTheBareValue) {
  ForceParameters p;
  EXPECT_EQ(ForceParameterText(p, ForceKnob::FrictionStandby), "0.15");
  EXPECT_EQ(ForceParameterText(p, ForceKnob::Kulon), "6000");
  EXPECT_EQ(ForceParameterText(p, ForceKnob::Gook), "0.01");
  EXPECT_EQ(ForceParameterText(p, ForceKnob::SpringMax), "450");
  IncreaseForceParameter(p, ForceKnob::FrictionStandby);
  // The stored sum keeps its binary rounding; the text, cut to 15 significant digits, hides it.
  EXPECT_EQ(p.frictionStandby, 0.16999999999999998);
  EXPECT_EQ(ForceParameterText(p, ForceKnob::FrictionStandby), "0.17");
  EXPECT_EQ(GeneralNumberText(64.1025641025641), "64.1025641025641");
  EXPECT_EQ(GeneralNumberText(100.0 / 3), "33.3333333333333");
}

}  // namespace
