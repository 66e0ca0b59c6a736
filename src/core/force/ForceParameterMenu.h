#pragma once
// The view menu's changes to the force parameters: each "Increase" and
// "Decrease" moves one field by its step while its bound allows, and the
// "Current:" items show the field's value.

#include <string>

#include "force/ForceModel.h"

enum class ForceKnob { FrictionStandby, FrictionMovement, Kulon, Gook, SpringNormal, SpringMax, SpringMin };

// Each does nothing when its strict bound on the current values fails. The spring
// lengths keep 10 <= springMin < springNormal < springMax <= 1000 in steps of 10.
void IncreaseForceParameter(ForceParameters& p, ForceKnob knob);
void DecreaseForceParameter(ForceParameters& p, ForceKnob knob);

// The bare value: doubles in the general form with up to 15 significant digits
// (0.17 for 0.16999999999999998), whole numbers in decimal; '.' as decimal point.
std::string ForceParameterText(const ForceParameters& p, ForceKnob knob);
std::string GeneralNumberText(double value);
