#pragma once
// A view that includes the main window: the layer check must refuse it.
#include "desktop/ui/MainForm.h"
