/*
 * Changes one field of the given parameter set by a fixed step per call, and turns a field into
 * text for display. A bound is tested on the value before the step, so the friction and
 * coefficient fields can end a little past it. Each spring length is tested against its neighbours
 * in the order or a fixed limit.
 */
#include "force/ForceParameterMenu.h"

#include <charconv>

void IncreaseForceParameter(ForceParameters& p, ForceKnob knob) {
  switch (knob) {
    case ForceKnob::FrictionStandby:
      // The last step starts below 0.5 and may pass it, as from 0.49 to 0.51.
      if (p.frictionStandby < 0.5) p.frictionStandby += 0.02;
      break;
    case ForceKnob::FrictionMovement:
      if (p.frictionMovement < 0.5) p.frictionMovement += 0.02;
      break;
    case ForceKnob::Kulon:
      if (p.kulon < 10000) p.kulon += 200;
      break;
    case ForceKnob::Gook:
      if (p.gook < 0.5) p.gook += 0.002;
      break;
    case ForceKnob::SpringNormal:
      // With springMax at 450, 430 still rises to 440, and 440 stays.
      if (p.springMax - 10 > p.springNormal) p.springNormal += 10;
      break;
    case ForceKnob::SpringMax:
      if (p.springMax < 1000) p.springMax += 10;
      break;
    case ForceKnob::SpringMin:
      if (p.springNormal - 10 > p.springMin) p.springMin += 10;
      break;
  }
}

void DecreaseForceParameter(ForceParameters& p, ForceKnob knob) {
  switch (knob) {
    case ForceKnob::FrictionStandby:
      if (p.frictionStandby > 0.02) p.frictionStandby -= 0.02;
      break;
    case ForceKnob::FrictionMovement:
      if (p.frictionMovement > 0.02) p.frictionMovement -= 0.02;
      break;
    case ForceKnob::Kulon:
      // Multiples of 200 go down to 0, where the repulsion vanishes.
      if (p.kulon > 100) p.kulon -= 200;
      break;
    case ForceKnob::Gook:
      if (p.gook > 0.001) p.gook -= 0.002;
      break;
    case ForceKnob::SpringNormal:
      if (p.springMin + 10 < p.springNormal) p.springNormal -= 10;
      break;
    case ForceKnob::SpringMax:
      if (p.springNormal + 10 < p.springMax) p.springMax -= 10;
      break;
    case ForceKnob::SpringMin:
      if (p.springMin > 10) p.springMin -= 10;
      break;
  }
}

std::string GeneralNumberText(double value) {
  // to_chars, unlike printf, ignores the locale a Qt program switches to.
  char text[32];
  // The result needs no more than 22 characters (sign, point, 15 digits, exponent), so the buffer
  // suffices. No terminating null is written, hence the end pointer.
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15).ptr;
  return std::string(text, end);
}

std::string ForceParameterText(const ForceParameters& p, ForceKnob knob) {
  switch (knob) {
    case ForceKnob::FrictionStandby:
      return GeneralNumberText(p.frictionStandby);
    case ForceKnob::FrictionMovement:
      return GeneralNumberText(p.frictionMovement);
    case ForceKnob::Kulon:
      return GeneralNumberText(p.kulon);
    case ForceKnob::Gook:
      return GeneralNumberText(p.gook);
    case ForceKnob::SpringNormal:
      return std::to_string(p.springNormal);
    case ForceKnob::SpringMax:
      return std::to_string(p.springMax);
    case ForceKnob::SpringMin:
      return std::to_string(p.springMin);
  }
  return {};
}
