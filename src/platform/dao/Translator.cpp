/*
 * Turns a Jet SQL statement into SQLite SQL and a Translation that tells the caller about its
 * parameters, result columns and target table. translate() parses the text into a tree, lets
 * Resolver tie column names to the catalogue, lets numberParams() make parameters of the names
 * left over, and then prints the tree through Printer. The steps must keep this order, as each
 * reads the marks the one before left on the nodes. Printer also fills the Translation while it
 * writes the text. translateCriteria() takes a shorter path for Find criteria, where the names are
 * the fields of a recordset.
 */
#include "platform/dao/Translator.h"

#include "platform/dao/Errors.h"
#include "platform/dao/SqlAst.h"

#include <vector>

namespace palvo::dao {

using namespace ast;

namespace {

// Jet functions and the SQLite function that carries each one (registered in
// Functions.cpp, or SQLite's own aggregates).
struct FunctionDef {
    const char* sqlite;
    int minArgs;
    int maxArgs;
    bool aggregate;
    int result;      // a DAO type; 0: the type of argument `typeArg`; -1: Sum/Avg
    int typeArg;
    bool typeHint;   // the static type of argument 0 goes along as a last argument
};

// Keys are in lower case and looked up without folding, so a Call node must carry its name in
// lower case to be found.
const QHash<QString, FunctionDef>& functions()
{
    static const QHash<QString, FunctionDef> f = {
        {QStringLiteral("sum"), {"sum", 1, 1, true, -1, 0, false}},
        {QStringLiteral("avg"), {"avg", 1, 1, true, -1, 0, false}},
        {QStringLiteral("count"), {"count", 1, 1, true, dbLong, 0, false}},
        {QStringLiteral("max"), {"max", 1, 1, true, 0, 0, false}},
        {QStringLiteral("min"), {"min", 1, 1, true, 0, 0, false}},
        {QStringLiteral("first"), {"jet_first", 1, 1, true, 0, 0, false}},
        {QStringLiteral("last"), {"jet_last", 1, 1, true, 0, 0, false}},
        {QStringLiteral("sidesums"), {"palvo_sidesums", 2, 2, true, dbLongBinary, 0, false}},
        {QStringLiteral("year"), {"jet_year", 1, 1, false, dbInteger, 0, false}},
        {QStringLiteral("month"), {"jet_month", 1, 1, false, dbInteger, 0, false}},
        {QStringLiteral("day"), {"jet_day", 1, 1, false, dbInteger, 0, false}},
        {QStringLiteral("weekday"), {"jet_weekday", 1, 1, false, dbInteger, 0, false}},
        {QStringLiteral("hour"), {"jet_hour", 1, 1, false, dbInteger, 0, false}},
        {QStringLiteral("minute"), {"jet_minute", 1, 1, false, dbInteger, 0, false}},
        {QStringLiteral("second"), {"jet_second", 1, 1, false, dbInteger, 0, false}},
        {QStringLiteral("ucase"), {"jet_ucase", 1, 1, false, dbText, 0, false}},
        {QStringLiteral("lcase"), {"jet_lcase", 1, 1, false, dbText, 0, false}},
        {QStringLiteral("trim"), {"jet_trim", 1, 1, false, dbText, 0, false}},
        {QStringLiteral("ltrim"), {"jet_ltrim", 1, 1, false, dbText, 0, false}},
        {QStringLiteral("rtrim"), {"jet_rtrim", 1, 1, false, dbText, 0, false}},
        {QStringLiteral("replace"), {"replace", 3, 3, false, dbText, 0, false}},
        {QStringLiteral("len"), {"jet_len", 1, 1, false, dbLong, 0, true}},
        {QStringLiteral("left"), {"jet_left", 2, 2, false, dbText, 0, false}},
        {QStringLiteral("right"), {"jet_right", 2, 2, false, dbText, 0, false}},
        {QStringLiteral("mid"), {"jet_mid", 2, 3, false, dbText, 0, false}},
        {QStringLiteral("instr"), {"jet_instr", 2, 3, false, dbLong, 0, false}},
        {QStringLiteral("val"), {"jet_val", 1, 1, false, dbDouble, 0, false}},
        {QStringLiteral("cstr"), {"jet_cstr", 1, 1, false, dbText, 0, true}},
        {QStringLiteral("cdbl"), {"jet_cdbl", 1, 1, false, dbDouble, 0, false}},
        {QStringLiteral("clng"), {"jet_clng", 1, 1, false, dbLong, 0, false}},
        {QStringLiteral("cint"), {"jet_cint", 1, 1, false, dbInteger, 0, false}},
        {QStringLiteral("cdate"), {"jet_cdate", 1, 1, false, dbDate, 0, false}},
        {QStringLiteral("int"), {"jet_int", 1, 1, false, 0, 0, false}},
        {QStringLiteral("fix"), {"jet_fix", 1, 1, false, 0, 0, false}},
        {QStringLiteral("abs"), {"jet_abs", 1, 1, false, 0, 0, false}},
        {QStringLiteral("round"), {"jet_round", 1, 2, false, dbDouble, 0, false}},
        {QStringLiteral("iif"), {"jet_iif", 3, 3, false, 0, 1, false}},
        {QStringLiteral("nz"), {"jet_nz", 1, 2, false, 0, 0, false}},
        {QStringLiteral("isnull"), {"jet_isnull", 1, 1, false, dbBoolean, 0, false}},
        {QStringLiteral("format"), {"jet_format", 1, 2, false, dbText, 0, true}},
        {QStringLiteral("now"), {"jet_now", 0, 0, false, dbDate, 0, false}},
        {QStringLiteral("date"), {"jet_date", 0, 0, false, dbDate, 0, false}},
        {QStringLiteral("dateadd"), {"jet_dateadd", 3, 3, false, dbDate, 0, false}},
        {QStringLiteral("datediff"), {"jet_datediff", 3, 3, false, dbLong, 0, false}},
        {QStringLiteral("datevalue"), {"jet_datevalue", 1, 1, false, dbDate, 0, false}},
        {QStringLiteral("dateserial"), {"jet_dateserial", 3, 3, false, dbDate, 0, false}},
    };
    return f;
}

// A static type, worked out without running anything. Type 0 means unknown, as for a parameter,
// Null or a column of a derived table; arithmetic of an unknown type with a number comes out as
// Double.
struct TypeInfo {
    int type = 0;
    long size = 0;
};

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Tells whether a node needs brackets as an operand of another comparison. A plain Like prints as
// a function call and does not count. A Paren node answers false, as it brings its own brackets.
bool isComparison(const Expr* e)
{
    if (e->kind == Expr::Binary)
        return e->text == QLatin1String("=") || e->text == QLatin1String("<>") || e->text == QLatin1String("<")
            || e->text == QLatin1String(">") || e->text == QLatin1String("<=") || e->text == QLatin1String(">=");
    return e->kind == Expr::Between || e->kind == Expr::In || e->kind == Expr::IsNull || (e->kind == Expr::Like && e->negated);
}

const Expr* stripParens(const Expr* e)
{
    while (e && e->kind == Expr::Paren)
        e = e->args[0].get();
    return e;
}

[[noreturn]] void refuse(const QString& construct)
{
    throw vb::Error(jet::SyntaxError,
                    QStringLiteral("Syntax error in query expression: %1 is not supported by this database layer.").arg(construct),
                    QStringLiteral("DAO"));
}

// Calls `visit` on every node of the expression, in text order, with a
// stack of its own: a chain of operands nests one node per term. `visit`
// returns whether to go into the node's operands.
template <class E, class Visit>
void walk(E* root, Visit&& visit)
{
    std::vector<E*> todo;
    if (root)
        todo.push_back(root);
    // A sub-select held in `select` is not followed; a visitor that cares for it must go in by
    // itself.
    while (!todo.empty()) {
        E* e = todo.back();
        todo.pop_back();
        if (!visit(e))
            continue;
        // Pushed in reverse, so that the first operand is popped first: for a + b the stack
        // receives b, then a, and a is visited before b.
        for (auto it = e->args.rbegin(); it != e->args.rend(); ++it)
            todo.push_back(it->get());
    }
}

// The nodes of a chain of binary operators, parsed left-deep (a + b + c is
// (a + b) + c), from the top down; `leftmost` receives the first operand.
std::vector<const Expr*> binaryChain(const Expr* top, const Expr*& leftmost)
{
    std::vector<const Expr*> chain;
    const Expr* x = top;
    // For a + b + c the chain holds the node adding c, then the node a + b, and leftmost is a. So
    // the left operand of chain[k] is chain[k + 1], or leftmost for the last node. A Paren node
    // ends the chain, and a top that is not binary gives an empty one.
    while (x->kind == Expr::Binary) {
        chain.push_back(x);
        x = x->args[0].get();
    }
    leftmost = x;
    return chain;
}

bool hasAggregate(const Expr* e)
{
    bool found = false;
    walk(e, [&](const Expr* x) {
        if (found)
            return false;
        if (x->kind == Expr::Call) {
            const auto it = functions().constFind(x->text);
            if (it != functions().constEnd() && it->aggregate) {
                found = true;
                return false;
            }
        }
        // The aggregates of a sub-select group its own rows and say nothing of the outer select,
        // so the walk stays out.
        return x->kind != Expr::Subquery && x->kind != Expr::Exists;
    });
    return found;
}

// ---------------------------------------------------------------- resolving

class Resolver {
public:
    explicit Resolver(Catalogue& c) : catalogue_(c) {}

    void select(Select* s)
    {
        for (TableRef* t : s->scope) {
            if (t->derived) {
                // The derived table is given the parent of this select, not this select: its names
                // may reach an outer query but not its neighbours in the same From. It gets no
                // info here, so its columns count as opaque.
                t->derived->parent = s->parent;
                select(t->derived.get());
            } else {
                t->info = catalogue_.table(t->name);
            }
        }
        for (auto& f : s->from)
            fromNode(f.get(), s);
        for (auto& item : s->items)
            expr(item.expr.get(), s, false);
        expr(s->where.get(), s, false);
        // From here on a name may also mean an alias of the select list; the list itself, On and
        // Where see only columns.
        for (auto& g : s->groupBy)
            expr(g.get(), s, true);
        expr(s->having.get(), s, true);
        for (auto& o : s->orderBy)
            expr(o.expr.get(), s, true);
    }

    void expr(Expr* root, Select* s, bool aliases)
    {
        walk(root, [&](Expr* e) {
            if (e->kind == Expr::Column)
                column(e, s, aliases);
            if (e->select) {
                e->select->parent = s;
                select(e->select.get());
            }
            return true;
        });
    }

private:
    void fromNode(FromNode* f, Select* s)
    {
        if (!f)
            return;
        fromNode(f->left.get(), s);
        fromNode(f->right.get(), s);
        expr(f->on.get(), s, false);
    }

    // Searches from the innermost select outward and leaves one of three marks: `column` for a
    // catalogue column, `aliasItem` for an output alias, or `opaque` for a name that must stay a
    // name though its column is not known. A node left without a mark becomes a parameter in
    // numberParams(), so each return here decides between a name and a parameter.
    void column(Expr* e, Select* s, bool aliases)
    {
        for (Select* sc = s; sc; sc = sc->parent) {
            bool opaque = false;
            if (!e->qualifier.isEmpty()) {
                for (TableRef* t : sc->scope) {
                    if (same(t->refName(), e->qualifier) || same(t->name, e->qualifier)) {
                        if (t->info)
                            e->column = t->info->column(e->text);
                        // The table is known but not this column, so the name is printed as it
                        // stands and SQLite judges it.
                        if (!e->column)
                            e->opaque = true;
                        return;
                    }
                }
                continue;
            }
            for (TableRef* t : sc->scope) {
                if (!t->info) {
                    // The name may belong to this table, whose columns are unknown; the search
                    // goes on, because a table with known columns can still claim it for certain.
                    opaque = true;
                    continue;
                }
                if (const ColumnInfo* c = t->info->column(e->text)) {
                    e->column = c;
                    return;
                }
            }
            // Stops before the outer selects: a name that an inner table may own must not be tied
            // to an outer column, nor turned into a parameter.
            if (opaque) {
                e->opaque = true;
                return;
            }
            // Aliases come after the tables, so a name that is both is marked as the column. An
            // outer select's aliases are not looked at.
            if (sc == s && aliases) {
                for (size_t i = 0; i < s->items.size(); ++i) {
                    if (!s->items[i].alias.isEmpty() && same(s->items[i].alias, e->text)) {
                        e->aliasItem = int(i);
                        return;
                    }
                }
            }
        }
        if (!e->qualifier.isEmpty())
            e->opaque = true;
    }

    Catalogue& catalogue_;
};

// Turns ? marks and bracketed names that are no column into parameters, in
// text order; a repeated name is one parameter.
int numberParams(const std::vector<Expr*>& candidates)
{
    QHash<QString, int> named;
    int count = 0;
    for (Expr* e : candidates) {
        if (e->kind == Expr::Param) {
            e->param = count++;
        } else if (e->kind == Expr::Column && !e->column && e->aliasItem < 0 && !e->opaque && e->field < 0) {
            // Case is folded, so a name may be written either way. For ?, [Start], ?, [start] the
            // numbers are 0, 1, 2, 1 and the count is 3.
            const QString key = e->text.toCaseFolded();
            auto it = named.find(key);
            if (it == named.end())
                it = named.insert(key, count++);
            e->kind = Expr::Param;
            e->param = *it;
        }
    }
    return count;
}

// ---------------------------------------------------------------- printing

class Printer {
public:
    Printer(Translation& tr, const std::vector<Translator::Field>* fields = nullptr) : tr_(tr), fields_(fields) {}

    // Reads the marks left by the resolver and changes nothing. It may run before call() has
    // checked a function, so an unknown name or a missing argument gives type 0 here and raises
    // nothing.
    TypeInfo typeOf(const Expr* e) const
    {
        switch (e->kind) {
        case Expr::Column:
            if (e->column)
                return {e->column->type, e->column->size};
            if (e->field >= 0)
                return {(*fields_)[size_t(e->field)].type, 0};
            return {};
        case Expr::Paren:
            return typeOf(e->args[0].get());
        case Expr::Number:
            // Ten digits may pass the largest Long, 2147483647, so only texts of up to nine
            // characters count as Long: 999999999 is a Long, 1000000000 a Double.
            if (e->text.contains(u'.') || e->text.contains(u'e', Qt::CaseInsensitive) || e->text.size() > 9)
                return {dbDouble, 8};
            return {dbLong, 4};
        case Expr::String:
            return {dbText, 255};
        case Expr::Bool:
            return {dbLong, 4};
        case Expr::Date:
            return {dbDate, 8};
        case Expr::Unary:
            if (e->text == QLatin1String("NOT"))
                return {dbBoolean, 1};
            return typeOf(e->args[0].get());
        case Expr::Binary: {
            const Expr* leftmost = nullptr;
            const std::vector<const Expr*> chain = binaryChain(e, leftmost);
            TypeInfo t = typeOf(leftmost);
            // From the bottom of the chain up, each result serving as the left type of the next
            // node: an Integer plus a Long gives Long, and that plus a Currency gives Currency.
            for (auto it = chain.rbegin(); it != chain.rend(); ++it)
                t = binaryType(*it, t);
            return t;
        }
        case Expr::Like:
        case Expr::Between:
        case Expr::In:
        case Expr::IsNull:
        case Expr::Exists:
            return {dbBoolean, 1};
        case Expr::Call: {
            const auto it = functions().constFind(e->text);
            if (it == functions().constEnd())
                return {};
            if (it->result > 0)
                return {it->result, defaultSize(it->result)};
            const TypeInfo arg = size_t(it->typeArg) < e->args.size() ? typeOf(e->args[size_t(it->typeArg)].get()) : TypeInfo{};
            // A sum or average of Currency stays Currency; of another type, also of a Long column,
            // it becomes Double.
            if (it->result == -1)
                return arg.type == dbCurrency ? TypeInfo{dbCurrency, 8} : TypeInfo{dbDouble, 8};
            return arg;
        }
        case Expr::Subquery:
            if (!e->select->items.empty() && e->select->items[0].expr)
                return typeOf(e->select->items[0].expr.get());
            return {};
        default:
            return {};
        }
    }

    // The type of binary `e` whose left operand has type `a`.
    TypeInfo binaryType(const Expr* e, const TypeInfo& a) const
    {
        if (isComparison(e) || e->text == QLatin1String("AND") || e->text == QLatin1String("OR"))
            return {dbBoolean, 1};
        if (e->text == QLatin1String("&"))
            return {dbMemo, 0};
        const TypeInfo b = typeOf(e->args[1].get());
        if (e->text == QLatin1String("/"))
            return {dbDouble, 8};
        // One date and one number make a date. Two dates fall through to Double at the end, the
        // number of days between them.
        if ((e->text == QLatin1String("+") || e->text == QLatin1String("-")) && (a.type == dbDate) != (b.type == dbDate))
            return {dbDate, 8};
        // Uses the order of the DAO constants: Boolean, Byte, Integer and Long lie next to each
        // other, with Currency just after them.
        auto integral = [](int t) { return t >= dbBoolean && t <= dbLong; };
        if (integral(a.type) && integral(b.type))
            return {dbLong, 4};
        if ((a.type == dbCurrency || integral(a.type)) && (b.type == dbCurrency || integral(b.type)))
            return {dbCurrency, 8};
        return {dbDouble, 8};
    }

    // Besides giving the text, printing records in tr_ which column a parameter meets and raises
    // Jet's errors for mismatched types and unknown functions, so a node has to be printed for its
    // checks to happen.
    QString expr(const Expr* e)
    {
        switch (e->kind) {
        case Expr::Number:
            return e->text;
        case Expr::String:
            return quoteLiteral(e->text);
        case Expr::Null:
            return QStringLiteral("NULL");
        case Expr::Bool:
            return e->value != 0 ? QStringLiteral("-1") : QStringLiteral("0");
        case Expr::Date:
            return numberLiteral(e->value);
        case Expr::Param:
            // SQLite counts parameters from 1, the tree from 0. A name used twice prints the same
            // number and so is bound once.
            return QStringLiteral("?%1").arg(e->param + 1);
        case Expr::Star:
            return QStringLiteral("*");
        case Expr::Column:
            return column(e);
        case Expr::Paren:
            return u'(' + expr(e->args[0].get()) + u')';
        case Expr::Unary: {
            const QString inner = expr(e->args[0].get());
            if (e->text == QLatin1String("NOT"))
                return QStringLiteral("NOT ") + inner;
            // Two minus signs in a row would begin an SQL comment, so the negative of -5 prints as
            // - -5.
            return inner.startsWith(u'-') ? QStringLiteral("- ") + inner : u'-' + inner;
        }
        case Expr::Binary:
            return binary(e);
        case Expr::Like: {
            noteContext(e->args[1].get(), nullptr, Translation::Param::Plain);
            QString s = QStringLiteral("jet_like(") + expr(e->args[0].get()) + QStringLiteral(", ") + expr(e->args[1].get());
            // A date reaches jet_like as a bare number, so its type goes along to tell the two
            // apart. Other types send two arguments.
            const int t = typeOf(e->args[0].get()).type;
            if (t == dbDate)
                s += QStringLiteral(", %1").arg(t);
            s += u')';
            return e->negated ? QStringLiteral("(NOT ") + s + u')' : s;
        }
        case Expr::Between: {
            const Expr* x = e->args[0].get();
            checkCompare(x, e->args[1].get());
            checkCompare(x, e->args[2].get());
            return operand(x) + (e->negated ? QStringLiteral(" NOT BETWEEN ") : QStringLiteral(" BETWEEN ")) + operand(e->args[1].get())
                + QStringLiteral(" AND ") + operand(e->args[2].get());
        }
        case Expr::In: {
            const Expr* x = e->args[0].get();
            QString s = operand(x) + (e->negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN ("));
            if (e->select) {
                // Not a top select, as an added rowid would give IN a second column.
                s += select(e->select.get(), false);
            } else {
                for (size_t i = 1; i < e->args.size(); ++i) {
                    checkCompare(x, e->args[i].get());
                    if (i > 1)
                        s += QStringLiteral(", ");
                    s += expr(e->args[i].get());
                }
            }
            return s + u')';
        }
        case Expr::IsNull:
            return operand(e->args[0].get()) + (e->negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"));
        case Expr::Call:
            return call(e);
        case Expr::Subquery:
            return u'(' + select(e->select.get(), false) + u')';
        case Expr::Exists:
            return QStringLiteral("EXISTS (") + select(e->select.get(), false) + u')';
        }
        return QString();
    }

    // SELECT text. `top` marks the statement's own select (not a sub-select):
    // it gets the result columns, the hidden rowid and Jet's implicit orders.
    QString select(const Select* s, bool top, bool withRowid = true)
    {
        const bool singleTable = s->from.size() == 1 && s->from[0]->kind == FromNode::Table && !s->from[0]->table.derived;
        bool aggregate = s->having != nullptr;
        for (const auto& item : s->items)
            aggregate = aggregate || hasAggregate(item.expr.get());
        // Over one table DISTINCTROW removes nothing, since its rows are already separate records;
        // the word is then simply not printed.
        if (s->distinctRow && !singleTable)
            refuse(QStringLiteral("DISTINCTROW over several tables"));
        // Holds when each result row stands for exactly one stored row. The source column names,
        // the hidden rowid and the order by rowid all depend on it.
        const bool plainRows = singleTable && !aggregate && s->groupBy.empty() && !s->distinct;
        const TableRef* only = singleTable ? &s->from[0]->table : nullptr;

        QString out = QStringLiteral("SELECT ");
        if (s->distinct)
            out += QStringLiteral("DISTINCT ");
        int outputs = 0;
        // Becomes false when a star covers a table without catalogue info; `outputs` is then too
        // low and must not be used for ordering.
        bool known = true;
        for (size_t i = 0; i < s->items.size(); ++i) {
            const SelectItem& item = s->items[i];
            if (i > 0)
                out += QStringLiteral(", ");
            if (item.star) {
                if (item.starQualifier.isEmpty()) {
                    out += u'*';
                } else {
                    out += quoteIdentifier(item.starQualifier) + QStringLiteral(".*");
                }
                // The star itself goes to SQLite, which expands it; this loop lists the same
                // columns for the caller. The two agree only while the scope follows the From
                // clause and each info holds its columns in table order.
                for (const TableRef* t : s->scope) {
                    if (!item.starQualifier.isEmpty() && !same(t->refName(), item.starQualifier) && !same(t->name, item.starQualifier))
                        continue;
                    if (!t->info) {
                        known = false;
                        continue;
                    }
                    for (const ColumnInfo& c : t->info->columns) {
                        ++outputs;
                        if (top)
                            tr_.columns.push_back({c.name, c.type, c.size, plainRows ? c.name : QString()});
                    }
                }
                continue;
            }
            const Expr* bare = stripParens(item.expr.get());
            out += expr(item.expr.get());
            QString name = item.alias;
            if (name.isEmpty() && bare->kind == Expr::Column) {
                name = bare->text;
                if (bare != item.expr.get())
                    out += QStringLiteral(" AS ") + quoteIdentifier(name);
            } else if (name.isEmpty()) {
                // Sum(a), Count(*) become Expr1000 and Expr1001. The counter runs on through the
                // whole statement; a sub-select inside an item is printed before the item is named
                // and so takes its numbers first.
                name = QStringLiteral("Expr%1").arg(exprNumber_++);
                out += QStringLiteral(" AS ") + quoteIdentifier(name);
            } else {
                out += QStringLiteral(" AS ") + quoteIdentifier(name);
            }
            ++outputs;
            if (top) {
                const TypeInfo t = typeOf(item.expr.get());
                // Names the stored column only where the output is that column unchanged, so a
                // computed or grouped value has an empty source.
                const QString source = plainRows && bare->kind == Expr::Column && bare->column ? bare->column->name : QString();
                tr_.columns.push_back({name, t.type, t.size, source});
            }
        }
        QString rowid;
        // The qualifier has to be the name the table goes by in this query, since SQLite does not
        // know an aliased table by its own. The catalogue supplies the rowid's name; without it
        // the standard one serves.
        if (only)
            rowid = quoteIdentifier(only->refName()) + u'.' + (only->info ? only->info->rowidName : QStringLiteral("rowid"));
        if (top) {
            tr_.columnsKnown = known;
            // The rowid goes last, behind the columns listed in tr_.columns, and hiddenRowid tells
            // the caller that it is there. With an unknown number of columns its place could not
            // be told, hence the test of `known`.
            if (plainRows && only->info && known && withRowid) {
                tr_.table = only->info->name;
                tr_.hiddenRowid = true;
                out += QStringLiteral(", ") + rowid;
            }
        }
        if (!s->from.empty()) {
            out += QStringLiteral(" FROM ");
            for (size_t i = 0; i < s->from.size(); ++i) {
                if (i > 0)
                    out += QStringLiteral(", ");
                out += from(s->from[i].get());
            }
        }
        if (s->where)
            out += QStringLiteral(" WHERE ") + expr(s->where.get());
        if (!s->groupBy.empty()) {
            out += QStringLiteral(" GROUP BY ");
            for (size_t i = 0; i < s->groupBy.size(); ++i)
                out += (i > 0 ? QStringLiteral(", ") : QString()) + expr(s->groupBy[i].get());
        }
        if (s->having)
            out += QStringLiteral(" HAVING ") + expr(s->having.get());
        QStringList order;
        for (const auto& o : s->orderBy)
            order << expr(o.expr.get()) + (o.desc ? QStringLiteral(" DESC") : QString());
        if (top) {
            // Jet's orders where none is asked: groups by their keys, distinct
            // rows by their columns, a table's rows in the order written.
            if (order.isEmpty() && !s->groupBy.empty()) {
                for (const auto& g : s->groupBy)
                    order << expr(g.get());
            } else if (order.isEmpty() && s->distinct && known) {
                // Ordinals stand for the output columns: three outputs give ORDER BY 1, 2, 3. They
                // need the true count, so nothing is added while a star is unresolved.
                for (int i = 1; i <= outputs; ++i)
                    order << QString::number(i);
            }
            // Added behind an order that was asked for, too, so rows with equal keys come in the
            // order written.
            if (plainRows)
                order << rowid;
        }
        if (!order.isEmpty())
            out += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        return out;
    }

    // Records which column a parameter meets and in what role. It does nothing when the first
    // argument is no parameter, so callers may pass either side of a comparison untested.
    void noteContext(const Expr* maybeParam, const Expr* other, Translation::Param::Mode mode)
    {
        const Expr* p = stripParens(maybeParam);
        if (!p || p->kind != Expr::Param)
            return;
        Translation::Param& slot = tr_.params[size_t(p->param)];
        // The first meeting wins, in the order of printing and not of the text: binary() prints
        // right operands from the top down, so [D] <= OrderDate AND [D] < Paid keeps Paid.
        if (slot.mode != Translation::Param::Plain)
            return;
        const Expr* c = stripParens(other);
        if (c && c->kind == Expr::Column && c->column) {
            slot.mode = mode;
            slot.column = *c->column;
        } else if (c && c->kind == Expr::Column && c->field >= 0) {
            slot.mode = mode;
            slot.column.type = (*fields_)[size_t(c->field)].type;
        }
    }

private:
    QString column(const Expr* e)
    {
        // A Find criterion reads the field's value from a parameter, which has no collation of its
        // own, so text gets NOCASE to compare without regard to case. Field 0 is ?1.
        if (e->field >= 0) {
            const QString p = QStringLiteral("?%1").arg(e->field + 1);
            return isTextType((*fields_)[size_t(e->field)].type) ? u'(' + p + QStringLiteral(" COLLATE NOCASE)") : p;
        }
        if (e->aliasItem >= 0)
            return quoteIdentifier(e->text);
        if (!e->qualifier.isEmpty())
            return quoteIdentifier(e->qualifier) + u'.' + quoteIdentifier(e->text);
        return quoteIdentifier(e->text);
    }

    QString operand(const Expr* e)
    {
        const QString s = expr(e);
        return isComparison(e) ? u'(' + s + u')' : s;
    }

    // A number, date or Yes/No column compared with a text literal is a type
    // mismatch in Jet; SQLite would compare by storage class and quietly
    // answer no. Also records the column a parameter is compared with.
    void checkCompare(const Expr* a, const Expr* b)
    {
        const Expr* x = stripParens(a);
        const Expr* y = stripParens(b);
        // The second pass swaps the sides, so with a numeric Amount both Amount = 'x' and 'x' =
        // Amount raise, and a parameter is noted on either side of its column. Only a bare column
        // is tested, not a sum such as Amount + 1.
        for (int pass = 0; pass < 2; ++pass) {
            if (x->kind == Expr::Column && y->kind == Expr::String && isNumericType(typeOf(x).type))
                raise(jet::CriteriaMismatch);
            noteContext(y, x, Translation::Param::Compare);
            std::swap(x, y);
        }
    }

    // A whole chain of binary operators in two loops, so that a long
    // generated sum neither recurses once per term nor types its left part
    // again at every term. Down the chain: the checks, and the right operands
    // of the operators that print them first; up: the text.
    QString binary(const Expr* top)
    {
        const Expr* leftmost = nullptr;
        const std::vector<const Expr*> chain = binaryChain(top, leftmost);
        const size_t n = chain.size();
        std::vector<TypeInfo> leftType(n);   // of each node's left operand
        TypeInfo below = typeOf(leftmost);
        // Counts down from n - 1 to 0; the test comes before the decrement, so the unsigned k does
        // not wrap inside the loop. chain[n - 1] is the deepest node, whose left operand is
        // `leftmost`.
        for (size_t k = n; k-- > 0;) {
            leftType[k] = below;
            below = binaryType(chain[k], below);
        }
        std::vector<QString> right(n);
        for (size_t k = 0; k < n; ++k) {
            const Expr* e = chain[k];
            const Expr* b = e->args[1].get();
            // The right side of a comparison is printed later, by operand(); printing it here as
            // well would use up the Expr numbers of a sub-select twice.
            if (isComparison(e)) {
                checkCompare(e->args[0].get(), b);
                continue;
            }
            const QString& op = e->text;
            // SQLite's + would turn both texts into numbers and add them, 'a' + 'b' giving 0,
            // where Jet joins them. Only a type known to be text is caught.
            if (op == QLatin1String("+") && (isTextType(leftType[k].type) || isTextType(typeOf(b).type)))
                refuse(QStringLiteral("+ on text (use &)"));
            right[k] = expr(b);
        }
        // Each node puts text before and after the text of its left operand;
        // joined once at the end, not copied again at every term.
        const QString first = expr(leftmost);
        std::vector<QString> before(n), after(n);
        for (size_t k = n; k-- > 0;) {
            const Expr* e = chain[k];
            const Expr* a = e->args[0].get();
            const Expr* b = e->args[1].get();
            const QString& op = e->text;
            if (isComparison(e)) {
                // A left side that is a comparison needs its brackets: (a = b) < c without them
                // would read in SQLite as a = (b < c), because < binds tighter than = there.
                const bool group = isComparison(a);
                before[k] = group ? QStringLiteral("(") : QString();
                after[k] = (group ? QStringLiteral(")") : QString()) + u' ' + op + u' ' + operand(b);
            } else if (op == QLatin1String("&")) {
                // Both types go along, since a date or a Yes/No value is a bare number in SQLite
                // and its kind cannot be told from the value.
                before[k] = QStringLiteral("jet_concat(");
                // Joined, not filled in with arg(): a literal may hold "%1".
                after[k] = QStringLiteral(", ") + right[k] + QStringLiteral(", ") + QString::number(leftType[k].type)
                    + QStringLiteral(", ") + QString::number(typeOf(b).type) + u')';
            } else if (op == QLatin1String("/")) {
                // SQLite's own / drops the fraction of two whole numbers, 1 / 2 giving 0, while
                // binaryType() types a division as Double.
                before[k] = QStringLiteral("jet_div(");
                after[k] = QStringLiteral(", ") + right[k] + u')';
            } else {
                // No brackets are added here: grouping rests on operator precedence and on the
                // Paren nodes kept from the source.
                after[k] = u' ' + op + u' ' + right[k];
            }
        }
        // The outermost prefix comes first, but the innermost suffix. a & b & c has n = 2 and
        // gives jet_concat( twice, then a, then the suffix holding b, then the one holding c.
        QString text;
        for (const QString& t : before)
            text += t;
        text += first;
        for (size_t k = n; k-- > 0;)
            text += after[k];
        return text;
    }

    // A column or a literal: its value is read, never computed, so it cannot
    // fail whether or not it is chosen.
    static bool plainValue(const Expr* e)
    {
        switch (stripParens(e)->kind) {
        case Expr::Column:
        case Expr::Number:
        case Expr::String:
        case Expr::Null:
        case Expr::Bool:
        case Expr::Date:
            return true;
        default:
            return false;
        }
    }

    QString call(const Expr* e)
    {
        const auto it = functions().constFind(e->text);
        if (it == functions().constEnd())
            raise(jet::UndefinedFunction, e->text);
        const int n = int(e->args.size());
        // The star is an argument only for Count: Sum(*) has the right number of arguments and is
        // still refused.
        if (n < it->minArgs || n > it->maxArgs || (e->args.size() == 1 && e->args[0]->kind == Expr::Star && e->text != QLatin1String("count")))
            raise(jet::SyntaxError, QStringLiteral("wrong number of arguments used with function %1").arg(e->text));
        // IIf on a comparison choosing between plain values gives what the
        // function gives (a comparison is 1, 0 or Null; Null chooses the
        // second value) and runs inside SQLite without a call per row: sums
        // over a year's postings take it.
        if (e->text == QLatin1String("iif") && isComparison(stripParens(e->args[0].get())) && plainValue(e->args[1].get())
            && plainValue(e->args[2].get()))
            return QStringLiteral("(CASE WHEN ") + expr(e->args[0].get()) + QStringLiteral(" THEN ") + expr(e->args[1].get())
                + QStringLiteral(" ELSE ") + expr(e->args[2].get()) + QStringLiteral(" END)");
        QString s = QLatin1String(it->sqlite) + u'(';
        for (int i = 0; i < n; ++i)
            s += (i > 0 ? QStringLiteral(", ") : QString()) + expr(e->args[size_t(i)].get());
        // The type is the last argument, also when an optional one is left out: Format with one
        // argument sends two, with two it sends three.
        if (it->typeHint)
            s += QStringLiteral(", %1").arg(typeOf(e->args[0].get()).type);
        return s + u')';
    }

    QString from(const FromNode* f)
    {
        switch (f->kind) {
        case FromNode::Table: {
            QString s = f->table.derived ? u'(' + select(f->table.derived.get(), false) + u')' : quoteIdentifier(f->table.name);
            if (!f->table.alias.isEmpty())
                s += QStringLiteral(" AS ") + quoteIdentifier(f->table.alias);
            return s;
        }
        case FromNode::Paren:
            return u'(' + from(f->left.get()) + u')';
        case FromNode::Join:
            return from(f->left.get()) + u' ' + f->joinType + QStringLiteral(" JOIN ") + from(f->right.get()) + QStringLiteral(" ON ")
                + expr(f->on.get());
        }
        return QString();
    }

    Translation& tr_;
    const std::vector<Translator::Field>* fields_;
    int exprNumber_ = 1000;
};

// SQLite keeps index names unique over the whole database, Jet within a table, so the table's name
// goes in front: index Day of Orders is Orders_Day. Create and drop must both use it.
QString indexName(const QString& table, const QString& index) { return quoteIdentifier(table + u'_' + index); }

// Expects a tree that is resolved and numbered, and tr.params already sized, because parameters
// are stored by index. It fills in the fields of tr that the kind of statement needs.
void translateStatement(Statement& st, Catalogue& catalogue, Translation& tr)
{
    Printer p(tr);
    // A value stored into a Yes/No column is -1 for anything but zero.
    auto stored = [&](const Expr* e, const ColumnInfo* col) {
        // A parameter is not wrapped; its slot records the column instead, with mode Assign.
        const QString text = p.expr(e);
        if (col && col->type == dbBoolean && stripParens(e)->kind != Expr::Param)
            return QStringLiteral("jet_bool(") + text + u')';
        return text;
    };
    switch (st.kind) {
    case Statement::Select:
        tr.kind = Translation::Select;
        tr.sql = p.select(st.select.get(), true).toUtf8();
        break;
    case Statement::Insert: {
        // With an In file the target lies in another database, so this catalogue is not asked.
        const TableInfo* target = st.hasInFile ? nullptr : catalogue.table(st.table.name);
        if (st.select) {
            // tr.sql is only the SELECT here; the target is described beside it for the caller to
            // write the rows. The rowid is left out because each output is a value to insert.
            tr.kind = Translation::InsertSelect;
            tr.targetTable = st.table.name;
            tr.inFile = st.inFile;
            tr.hasInFile = st.hasInFile;
            tr.targetColumns = st.columns;
            tr.sql = p.select(st.select.get(), true, false).toUtf8();
            break;
        }
        tr.kind = Translation::Insert;
        QString s = QStringLiteral("INSERT INTO ") + quoteIdentifier(st.table.name);
        if (!st.columns.isEmpty()) {
            QStringList cols;
            for (const QString& c : st.columns)
                cols << quoteIdentifier(c);
            s += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + u')';
        }
        s += QStringLiteral(" VALUES (");
        for (size_t i = 0; i < st.values.size(); ++i) {
            const Expr* v = stripParens(st.values[i].get());
            const ColumnInfo* col = nullptr;
            // A value goes with the listed column of the same position, or with the table's own
            // column order when no list is given. A value past the end has no column and is
            // printed unchanged.
            if (target) {
                if (!st.columns.isEmpty() && i < size_t(st.columns.size()))
                    col = target->column(st.columns[qsizetype(i)]);
                else if (st.columns.isEmpty() && i < target->columns.size())
                    col = &target->columns[i];
            }
            if (v->kind == Expr::Param) {
                if (col) {
                    auto& slot = tr.params[size_t(v->param)];
                    // Written straight into the slot, past noteContext(), so an assignment
                    // replaces a comparison noted before.
                    slot.mode = Translation::Param::Assign;
                    slot.column = *col;
                    slot.table = target->name;
                }
            }
            s += (i > 0 ? QStringLiteral(", ") : QString()) + stored(st.values[i].get(), col);
        }
        tr.sql = (s + u')').toUtf8();
        break;
    }
    case Statement::Update: {
        tr.kind = Translation::Update;
        QString s = QStringLiteral("UPDATE ") + quoteIdentifier(st.table.name) + QStringLiteral(" SET ");
        for (size_t i = 0; i < st.sets.size(); ++i) {
            const auto& [col, value] = st.sets[i];
            const Expr* v = stripParens(value.get());
            const ColumnInfo* c = st.table.info ? st.table.info->column(col) : nullptr;
            if (c && v->kind == Expr::Param) {
                auto& slot = tr.params[size_t(v->param)];
                slot.mode = Translation::Param::Assign;
                slot.column = *c;
                slot.table = st.table.info->name;
            }
            s += (i > 0 ? QStringLiteral(", ") : QString()) + quoteIdentifier(col) + QStringLiteral(" = ") + stored(value.get(), c);
        }
        // Printed after the slots of the Set list are filled: a parameter that stands in both
        // keeps Assign, since noteContext() leaves a slot in use alone.
        if (st.where)
            s += QStringLiteral(" WHERE ") + p.expr(st.where.get());
        tr.sql = s.toUtf8();
        break;
    }
    case Statement::Delete: {
        tr.kind = Translation::Delete;
        QString s = QStringLiteral("DELETE FROM ") + quoteIdentifier(st.table.name);
        if (st.where)
            s += QStringLiteral(" WHERE ") + p.expr(st.where.get());
        tr.sql = s.toUtf8();
        break;
    }
    case Statement::AlterAdd:
        tr.kind = Translation::AlterAdd;
        tr.targetTable = st.table.name;
        // SQLite adds one column per ALTER TABLE, so each gets a statement of its own, and tr.sql
        // stays empty.
        for (const ColumnDef& d : st.columnDefs)
            tr.addColumns.emplace_back(d.info.name, (QStringLiteral("ALTER TABLE ") + quoteIdentifier(st.table.name)
                                                     + QStringLiteral(" ADD COLUMN ") + columnDefinition(d.info)).toUtf8());
        break;
    case Statement::CreateTable: {
        tr.kind = Translation::CreateTable;
        tr.targetTable = st.table.name;
        int counters = 0;
        for (const ColumnDef& d : st.columnDefs)
            counters += d.counter ? 1 : 0;
        if (counters > 1)
            refuse(QStringLiteral("more than one Counter column in a table"));
        QStringList parts;
        for (const ColumnDef& d : st.columnDefs) {
            ColumnInfo c = d.info;
            const bool key = d.primaryKey || st.primaryKey.contains(c.name, Qt::CaseInsensitive);
            // SQLite allows Null in a UNIQUE column and in a key that is not its integer rowid, so
            // a key column is made required.
            if (key && !d.counter)
                c.required = true;
            QString def = columnDefinition(c);
            // PRIMARY KEY may stand only once in an SQLite table. It goes to the column only when
            // there is neither a Counter nor a key list; otherwise a key column becomes UNIQUE.
            // With ID as Counter and Code as Primary Key, Code gets UNIQUE.
            if (!d.counter && d.primaryKey && counters == 0 && st.primaryKey.isEmpty())
                def += QStringLiteral(" PRIMARY KEY");
            else if (!d.counter && (d.unique || (d.primaryKey && (counters > 0 || !st.primaryKey.isEmpty()))))
                def += QStringLiteral(" UNIQUE");
            parts << def;
        }
        auto quoted = [](const QStringList& cols) {
            QStringList q;
            for (const QString& c : cols)
                q << quoteIdentifier(c);
            return q.join(QStringLiteral(", "));
        };
        if (!st.primaryKey.isEmpty())
            parts << (counters > 0 ? QStringLiteral("UNIQUE (") : QStringLiteral("PRIMARY KEY (")) + quoted(st.primaryKey) + u')';
        for (const QStringList& u : st.uniques)
            parts << QStringLiteral("UNIQUE (") + quoted(u) + u')';
        tr.sql = (QStringLiteral("CREATE TABLE ") + quoteIdentifier(st.table.name) + QStringLiteral(" (") + parts.join(QStringLiteral(", "))
                  + u')').toUtf8();
        break;
    }
    case Statement::DropTable:
        tr.kind = Translation::DropTable;
        tr.targetTable = st.table.name;
        tr.sql = (QStringLiteral("DROP TABLE ") + quoteIdentifier(st.table.name)).toUtf8();
        break;
    case Statement::CreateIndex: {
        tr.kind = Translation::CreateIndex;
        tr.targetTable = st.table.name;
        QStringList cols;
        for (qsizetype i = 0; i < st.columns.size(); ++i)
            cols << quoteIdentifier(st.columns[i]) + (st.descending[size_t(i)] ? QStringLiteral(" DESC") : QString());
        tr.sql = (QStringLiteral("CREATE ") + (st.uniqueIndex ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ")
                  + indexName(st.table.name, st.indexName) + QStringLiteral(" ON ") + quoteIdentifier(st.table.name) + QStringLiteral(" (")
                  + cols.join(QStringLiteral(", ")) + u')').toUtf8();
        break;
    }
    case Statement::DropIndex:
        tr.kind = Translation::DropIndex;
        tr.targetTable = st.table.name;
        tr.sql = (QStringLiteral("DROP INDEX ") + indexName(st.table.name, st.indexName)).toUtf8();
        break;
    }
}

} // namespace

// The text itself is the key, so a repeated statement is not parsed again while its entry lasts; a
// failing one throws before the insert and is never stored. An entry holds column types and names
// from the catalogue and is right only while those stay.
std::shared_ptr<const Translation> Translator::translate(const QString& jet)
{
    if (auto it = cache_.constFind(jet); it != cache_.constEnd())
        return *it;

    std::vector<Expr*> candidates;
    std::unique_ptr<Statement> st = parseStatement(jet, candidates);

    Resolver r(catalogue_);
    // Holds just a scope, so that the resolver can treat the target table like a From clause.
    // Insert leaves it empty: a bare name in VALUES finds no column and becomes a parameter.
    Select tableScope;   // the target table of Update, Delete and Insert
    switch (st->kind) {
    case Statement::Select:
        r.select(st->select.get());
        break;
    case Statement::Insert:
        if (st->select)
            r.select(st->select.get());
        for (auto& v : st->values)
            r.expr(v.get(), &tableScope, false);
        break;
    case Statement::Update:
    case Statement::Delete:
        tableScope.scope.push_back(&st->table);
        st->table.info = catalogue_.table(st->table.name);
        for (auto& [col, value] : st->sets)
            r.expr(value.get(), &tableScope, false);
        r.expr(st->where.get(), &tableScope, false);
        break;
    default:
        break;
    }
    const int count = numberParams(candidates);

    auto tr = std::make_shared<Translation>();
    tr->params.resize(size_t(count));
    translateStatement(*st, catalogue_, *tr);

    // Emptied as a whole at the limit; a caller still holding a translation keeps it through its
    // shared pointer.
    if (cache_.size() > 4000)
        cache_.clear();
    cache_.insert(jet, tr);
    return tr;
}

// Gives a one-row SELECT whose parameters are the recordset's fields: with a numeric Amount as the
// third field, Amount > 5 becomes SELECT ?3 > 5. It asks no catalogue and is not cached.
QByteArray Translator::translateCriteria(const QString& criteria, const std::vector<Field>& fields)
{
    std::vector<Expr*> candidates;
    ExprP e = parseCriteria(criteria, candidates);
    // Names are the recordset's fields; anything else is unknown.
    walk(e.get(), [&](Expr* x) {
        if (x->kind == Expr::Column) {
            for (size_t i = 0; i < fields.size(); ++i) {
                if (same(fields[i].name, x->text)) {
                    x->field = int(i);
                    break;
                }
            }
            if (x->field < 0)
                raise(jet::UnknownName, x->qualifier.isEmpty() ? x->text : x->qualifier + u'.' + x->text);
        }
        // The ?n numbers already belong to the fields, so no room is left for real parameters.
        if (x->kind == Expr::Param)
            raise(jet::UnknownName, QStringLiteral("?"));
        if (x->select)
            refuse(QStringLiteral("a sub-select in Find criteria"));
        return true;
    });
    // Only there because Printer writes to one. Its params stay empty, which holds since no
    // parameter gets past the walk.
    Translation tr;
    Printer p(tr, &fields);
    return (QStringLiteral("SELECT ") + p.expr(e.get())).toUtf8();
}

} // namespace palvo::dao
