#pragma once

// The runtime layer: values, conversions, formatting, strings, dates, errors.
#include "platform/vb/Constants.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"
