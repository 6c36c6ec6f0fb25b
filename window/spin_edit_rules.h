#pragma once

#include "window/spin_range.h"

#include <optional>
#include <string>

// How the spin edit treats typing, stepping and losing the focus.
namespace zembra::window {

// Holding an arrow down steps first after this delay, then at this interval.
inline constexpr int spinRepeatDelayMs = 400;
inline constexpr int spinRepeatIntervalMs = 100;

// Whether a typed printable character is taken: the digits 0 to 9, "+", "-" and the locale's
// decimal separator. Every other printable character is refused with a beep. Control keys
// (arrows, Backspace, Delete, shortcuts) are the toolkit's business and never reach this rule.
bool spinAcceptsTyped(char32_t typed, char32_t decimalSeparator);

// The text after stepping by steps (+1 for up, -1 for down): the text's value (the minimum when it
// is no number) plus steps, brought into the range, in decimal.
std::string spinStepped(const std::string& text, int steps, const SpinRange& range);

// The text that replaces the field's when it loses the focus: a number out of range becomes the
// nearer bound, in decimal. None when the text stays as it is (a number in range, or no number).
std::optional<std::string> spinTextOnLeaving(const std::string& text, const SpinRange& range);

// The text for a number set from outside, as assistive technology sets a value, a floating-point
// number: the nearest whole number (halves away from zero, as the toolkit rounds) brought into the
// range, in decimal. The bounds are applied before the conversion, so a number however far out of
// range, or infinite, gives the nearer bound. None for NaN, which changes nothing.
std::optional<std::string> spinTextSetTo(double number, const SpinRange& range);

} // namespace zembra::window
