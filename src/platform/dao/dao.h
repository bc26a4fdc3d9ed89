#pragma once

// The database layer: DAO-style objects over SQLite files, statements in Jet SQL.
#include "platform/dao/Database.h"
#include "platform/dao/Errors.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Translator.h"
#include "platform/dao/Types.h"
