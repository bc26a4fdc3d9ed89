#pragma once

// Spreadsheet files: writing .xlsx, reading .xlsx and .xls.
#include "platform/office/Workbook.h"
#include "platform/office/XlsxWriter.h"
