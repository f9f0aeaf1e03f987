#pragma once
// Calls into Visio whose failure the add-on does not report: a command goes
// on when one of them fails.

#include <string>

#include "platform/office/Visio.h"

namespace addins::visio {

// Runs the call; false when Visio refused it.
template <typename F>
bool Try(F&& call)
{
    try {
        call();
        return true;
    } catch (const platform::office::AutomationError&) {
        return false;
    }
}

// A cell's value in internal units; throws when Visio refuses.
inline double Value(platform::office::visio::Shape& shape, const char* cell)
{
    return shape.Cells(cell)->ResultIU();
}

inline void SetValue(platform::office::visio::Shape& shape, const char* cell, double value)
{
    Try([&] { shape.Cells(cell)->SetResultIU(value); });
}

inline void SetFormula(platform::office::visio::Shape& shape, const char* cell, const std::string& formula)
{
    Try([&] { shape.Cells(cell)->SetFormula(formula); });
}

}  // namespace addins::visio
