// The same source with only the platform: must compile.
#include "platform/core/Application.h"
#include "platform/core/Log.h"

void LayerProbe() { Log::Info(Application::operatingSystem()); }
