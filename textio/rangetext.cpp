/*
 * Builds the refusal sentence for a sweep or goal search range from the fault and the one or two
 * numbers that CRangeRefusal carries with it.
 */
#include "textio/rangetext.h"

#include "analysis/goalsearch.h"
#include "base/format.h"
#include "forces/valuelimit.h"

std::string RangeRefusalText(const CRangeRefusal& refusal)
{
    // Twelve significant digits without trailing zeros: 0.5 reads "0.5" and 2147483648 reads in
    // full, not in exponent form. The meaning of value and other depends on the fault, so both are
    // formatted up front.
    const std::string value = Format("%.12g", refusal.value);
    const std::string other = Format("%.12g", refusal.other);
    switch (refusal.fault) {
    case RangeFault::ShipsOutOfRange:
        return "ships must be whole numbers from 0 to 2147483647, not " + value;
    case RangeFault::TechnologyOutOfRange:
        return std::string(SweepFieldName(refusal.field)) + " technology must be from 0 to " +
               Format("%.12g", MAX_VALUE_MAGNITUDE) + ", not " + value;
    case RangeFault::ShipStepNotWhole:
        return "the step of ships must be a whole number, not " + value;
    case RangeFault::StepNotPositive:
        return "the step must be above 0, not " + value;
    case RangeFault::EndBelowStart:
        return "the range must not end (" + value + ") below its start (" + other + ")";
    case RangeFault::TooManyValues:
        return "a sweep has at most " + std::to_string(kMaxSweepValues) + " values, not " + value;
    case RangeFault::StepTooSmall:
        // Here other is what two neighbouring values both print as.
        return "the step " + value + " is too small: two values are " + other + " to 12 digits";
    case RangeFault::GoalStepRefused:
        return "the step must be above 0 (a whole number for ships), not " + value;
    case RangeFault::TooManyGoalValues:
        return "a search has at most " + Format("%.0f", kMostGoalValues) + " values; the step " + value +
               " is too small";
    }
    // A fault that matches no case gives an empty text.
    return {};
}
