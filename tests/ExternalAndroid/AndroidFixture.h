#pragma once

#include "Engine/input/Input.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"

// A fresh host and framework; a key press queued in a test ends with its host.
class AndroidFixture : public RuntimeTests::FreshRuntimeTest {};
