#pragma once
// Counts heap allocations made through operator new (replaced in AllocationCounter.cpp), to show that a steady
// frame makes none.
long long allocationCount();
