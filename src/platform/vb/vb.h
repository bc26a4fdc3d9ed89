#pragma once

// The runtime layer: values, conversions, formatting, strings, dates, errors.
#include "platform/vb/Constants.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Date.h"
#include "platform/vb/DateFunctions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Math.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
