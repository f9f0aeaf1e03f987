// A frame control that includes a view: the layer check must refuse it.
#include "desktop/ui/views/Downward.h"
