#pragma once

// x raised to y, correctly rounded to the nearest double (ties to even), with nothing
// but IEEE additions, multiplications and divisions: the same double on every platform
// and C library. The kill test compares powers exactly, so a power that one C library
// rounds up and another down decides a shot differently.
//
// Zero, infinite, not-a-number and negative bases, and results beyond 2^±1021 (which
// the rules never reach), are the C library's: those results are exact in every
// conforming one.
double RoundedPow(double x, double y);

// The slow path of RoundedPow on its own, in 224-bit fixed point: it decides the rare
// results that double-double arithmetic leaves too close to the middle between two
// doubles. A result within 2^-200 of such a middle is taken to be exactly there (as
// integer and half-integer powers can be) and rounded to even. For a positive normal
// base and a result within 2^±1021.
double AccuratePow(double x, double y);
