/*
 * Turns the text of a Jet statement, or of a Find criteria, into a tree by recursive descent. The
 * text is cut into tokens at the start; one index then walks forward over them, and each method
 * consumes what it understands and leaves the next token to its caller. The expression methods
 * call one another from the loosest operator down to primary(), which goes back to expr() for
 * parentheses and arguments and to select() for sub-selects. A depth counter shared by all of them
 * bounds the recursion, and an error is thrown, which ends the parse. Names are recorded as
 * written, not looked up.
 */
#include "platform/dao/SqlAst.h"

#include "platform/dao/Errors.h"

#include <QSet>

namespace palvo::dao::ast {

// The default destructor would recurse once per level. The operator loops of the parser do not
// count as nesting, so a sum of 5000 terms is a tree about 5000 levels deep and could exhaust the
// stack. Sub-selects are still freed by recursion, which the nesting limit keeps shallow.
Expr::~Expr()
{
    std::vector<ExprP> pending;
    for (ExprP& a : args)
        if (a)
            pending.push_back(std::move(a));
    while (!pending.empty()) {
        // The children of e are moved to the list before e dies at the end of the pass, so its own
        // destructor finds null pointers and goes no deeper.
        ExprP e = std::move(pending.back());
        pending.pop_back();
        for (ExprP& a : e->args)
            if (a)
                pending.push_back(std::move(a));
    }
}

namespace {

// Words that end an operand or start a clause: never a name unless bracketed.
const QSet<QString>& reservedWords()
{
    // Entries must be lower case, because isReserved() lowers the token before looking it up.
    // Words such as key, index, table or default are left out: the parser asks for them in fixed
    // places, so they stay usable as names elsewhere.
    static const QSet<QString> words = {
        QStringLiteral("select"), QStringLiteral("from"), QStringLiteral("where"), QStringLiteral("group"),
        QStringLiteral("by"), QStringLiteral("having"), QStringLiteral("order"), QStringLiteral("and"),
        QStringLiteral("or"), QStringLiteral("not"), QStringLiteral("xor"), QStringLiteral("eqv"),
        QStringLiteral("imp"), QStringLiteral("mod"), QStringLiteral("like"), QStringLiteral("between"),
        QStringLiteral("in"), QStringLiteral("is"), QStringLiteral("as"), QStringLiteral("on"),
        QStringLiteral("inner"), QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("outer"),
        QStringLiteral("full"), QStringLiteral("join"), QStringLiteral("union"), QStringLiteral("into"),
        QStringLiteral("values"), QStringLiteral("set"), QStringLiteral("asc"), QStringLiteral("desc"),
        QStringLiteral("pivot"), QStringLiteral("transform"), QStringLiteral("distinct"),
        QStringLiteral("distinctrow"), QStringLiteral("top"), QStringLiteral("null"), QStringLiteral("true"),
        QStringLiteral("false"), QStringLiteral("exists"), QStringLiteral("parameters"), QStringLiteral("with"),
    };
    return words;
}

// A bracketed token is a different kind and so never reserved: [Order] can name a table, Order
// cannot.
bool isReserved(const Token& t) { return t.kind == Token::Word && reservedWords().contains(t.text.toLower()); }

// How deep a statement may nest (parentheses, signs, NOT, calls, sub-selects,
// joins). Far beyond what any statement of the program needs; deeper text is
// refused before the recursive descent could run out of stack.
constexpr int kMaxNesting = 100;

// Errors leave by exception, and the unique_ptrs free whatever part of the tree was built. A
// parser serves for one text: the index never goes back.
class Parser {
public:
    // The last token is taken to be End, so a final ';' is the one before it. "SELECT 1;" loses
    // its ';', while "SELECT 1;;" keeps the first one and is stopped by expectEnd(). A lone ';'
    // leaves just End.
    Parser(const QString& sql, std::vector<Expr*>& params) : sql_(sql), toks_(tokenize(sql)), params_(params)
    {
        // A final ';' is dropped; any other one ends the statement early.
        if (toks_.size() >= 2 && toks_[toks_.size() - 2].isOp(";"))
            toks_.erase(toks_.end() - 2);
    }

    std::unique_ptr<Statement> statement();
    // A criteria is one expression and nothing more: "a = 1 ORDER BY b" stops at ORDER, and
    // expectEnd() raises the error.
    ExprP criteria()
    {
        ExprP e = expr();
        expectEnd();
        return e;
    }

private:
    // Looking past the end gives the last token again, so callers may look two tokens ahead
    // without checking how many are left.
    const Token& peek(size_t k = 0) const { return toks_[std::min(i_ + k, toks_.size() - 1)]; }
    // The index stops on the last token, so reading at the end returns End again and again instead
    // of running out of the vector.
    const Token& next()
    {
        const Token& t = toks_[i_];
        if (i_ + 1 < toks_.size())
            ++i_;
        return t;
    }
    // Nothing is consumed unless the word matches. That lets calls stand in an else-if chain, and
    // lets the result be ignored for optional words such as ALL, ASC or COLUMN.
    bool acceptWord(const char* w)
    {
        if (!peek().isWord(w))
            return false;
        next();
        return true;
    }
    bool acceptOp(const char* op)
    {
        if (!peek().isOp(op))
            return false;
        next();
        return true;
    }
    void expectWord(const char* w)
    {
        if (!acceptWord(w))
            fail();
    }
    void expectOp(const char* op)
    {
        if (!acceptOp(op))
            fail();
    }
    // The constructor took away a final ';', so one met here has something after it, as in "SELECT
    // 1; SELECT 2", and gets its own error. Other leftovers are syntax errors.
    void expectEnd()
    {
        if (peek().isOp(";"))
            raise(jet::TrailingCharacters);
        if (peek().kind != Token::End)
            fail();
    }
    // Quotes the text from the current token on, cut to 120 characters. At the end nothing is left
    // to quote, so the statement is quoted from its start. Call it before consuming the offending
    // token, or the message begins one token too late.
    [[noreturn]] void fail() const
    {
        const Token& t = peek();
        QString where = t.kind == Token::End ? sql_.trimmed() : sql_.mid(t.pos).trimmed();
        if (where.size() > 120)
            where = where.left(120) + QStringLiteral("...");
        raise(jet::SyntaxError, where);
    }
    // For constructs the parser recognises but does not accept. It carries the same error number
    // as fail(), but names the construct instead of quoting the text.
    [[noreturn]] static void refuse(const QString& construct)
    {
        throw vb::Error(jet::SyntaxError,
                        QStringLiteral("Syntax error in query expression: %1 is not supported by this database layer.").arg(construct),
                        QStringLiteral("DAO"));
    }

    bool isName(const Token& t) const { return t.kind == Token::Bracketed || (t.kind == Token::Word && !isReserved(t)); }
    // Returns the token's text with no mark of whether it was bracketed; columnRef() needs that
    // and so reads its tokens itself.
    QString name()
    {
        if (!isName(peek()))
            fail();
        return next().text;
    }

    // One level deeper for the rest of the enclosing scope.
    struct Nest {
        // If deeper() throws here the destructor does not run and the count stays one too high,
        // which does no harm because the parse is over.
        explicit Nest(Parser& p) : parser(p) { parser.deeper(); }
        ~Nest() { --parser.depth_; }
        Parser& parser;
    };
    // Gives back the levels a loop added, as the loop's scope ends.
    struct Restore {
        // Create it before the loop, so that it holds the depth without the loop's additions. The
        // destructor covers a return from inside the loop as well.
        Parser& parser;
        int depth;
        ~Restore() { parser.depth_ = depth; }
    };
    // Level 100 passes and level 101 raises. expr() takes a level itself, so a column in a
    // criteria may stand in 99 pairs of parentheses but not in 100.
    void deeper()
    {
        if (++depth_ > kMaxNesting)
            raise(jet::QueryTooComplex);
    }

    // The position is that of the token passed in; for a binary node this is the operator, not the
    // start of its left operand.
    ExprP make(Expr::Kind k, const Token& at)
    {
        auto e = std::make_unique<Expr>(k);
        e->pos = at.pos;
        return e;
    }

    // Expressions, lowest precedence first.
    ExprP expr()
    {
        // Parentheses, call arguments and the clauses of sub-selects all come back through expr(),
        // so counting a level here bounds their recursion.
        const Nest nest(*this);
        ExprP e = orExpr();
        // The three words are reserved, so they end the operand before them and would otherwise be
        // reported as a plain syntax error by the caller.
        if (peek().isWord("xor") || peek().isWord("eqv") || peek().isWord("imp"))
            refuse(QStringLiteral("the operator ") + peek().text);
        return e;
    }
    // Builds from the left: "a OR b OR c" becomes (a OR b) OR c. AND is read one call further down
    // and binds tighter, so "a OR b AND c" becomes a OR (b AND c). The loop adds no nesting level,
    // however long the chain.
    ExprP orExpr()
    {
        ExprP left = andExpr();
        while (peek().isWord("or")) {
            const Token& t = next();
            auto b = make(Expr::Binary, t);
            b->text = QStringLiteral("OR");
            b->args.push_back(std::move(left));
            b->args.push_back(andExpr());
            left = std::move(b);
        }
        return left;
    }
    ExprP andExpr()
    {
        ExprP left = notExpr();
        while (peek().isWord("and")) {
            const Token& t = next();
            auto b = make(Expr::Binary, t);
            b->text = QStringLiteral("AND");
            b->args.push_back(std::move(left));
            b->args.push_back(notExpr());
            left = std::move(b);
        }
        return left;
    }
    // NOT takes a whole comparison as its operand: "NOT a = b" is NOT (a = b). Repeated NOTs
    // recurse, so each one counts as a level.
    ExprP notExpr()
    {
        if (peek().isWord("not")) {
            const Nest nest(*this);
            const Token& t = next();
            auto u = make(Expr::Unary, t);
            u->text = QStringLiteral("NOT");
            u->args.push_back(notExpr());
            return u;
        }
        return compare();
    }
    // Reads one operand, then keeps wrapping it while a comparison or a predicate follows, so "a =
    // b = c" becomes (a = b) = c. Operands come from concat(), which never takes AND or OR; these
    // end the loop and go back to the callers.
    ExprP compare()
    {
        ExprP left = concat();
        // Like, Between, In and Is wrap what stands before them: each one nests.
        const Restore restore{*this, depth_};
        for (;;) {
            const Token& t = peek();
            if (t.kind == Token::Op && (t.text == QLatin1String("=") || t.text == QLatin1String("<>") || t.text == QLatin1String("<")
                                        || t.text == QLatin1String(">") || t.text == QLatin1String("<=") || t.text == QLatin1String(">="))) {
                // The reference t stays good after next(), because moving on changes the index and
                // not the token vector.
                next();
                auto b = make(Expr::Binary, t);
                b->text = t.text;
                b->args.push_back(std::move(left));
                b->args.push_back(concat());
                left = std::move(b);
                continue;
            }
            if (t.isOp("!="))
                refuse(QStringLiteral("the operator !="));
            bool negated = false;
            // NOT is consumed here only when the word after it shows that it belongs to the
            // predicate. Any other NOT stays unread and ends the comparison.
            if (t.isWord("not") && (peek(1).isWord("like") || peek(1).isWord("in") || peek(1).isWord("between"))) {
                next();
                negated = true;
            }
            const Token& k = peek();
            if (k.isWord("like")) {
                next();
                deeper();
                auto l = make(Expr::Like, k);
                l->negated = negated;
                l->args.push_back(std::move(left));
                l->args.push_back(concat());
                left = std::move(l);
            } else if (k.isWord("between")) {
                next();
                deeper();
                auto b = make(Expr::Between, k);
                b->negated = negated;
                b->args.push_back(std::move(left));
                b->args.push_back(concat());
                // This AND separates the bounds. It is still unread because concat() stops before
                // it. In "x BETWEEN 1 AND 5 AND y = 2" the first AND is taken here, giving the
                // arguments x, 1 and 5, and the second goes back to andExpr().
                expectWord("and");
                b->args.push_back(concat());
                left = std::move(b);
            } else if (k.isWord("in")) {
                next();
                deeper();
                auto in = make(Expr::In, k);
                in->negated = negated;
                // The tested value is the first argument. List entries follow it from the second
                // on; with a sub-select it stays the sole argument and the select member is set.
                // An empty list fails, since expr() needs an operand.
                in->args.push_back(std::move(left));
                expectOp("(");
                if (peek().isWord("select")) {
                    in->select = select(nullptr);
                } else {
                    do {
                        in->args.push_back(expr());
                    } while (acceptOp(","));
                }
                expectOp(")");
                left = std::move(in);
            } else if (k.isWord("is")) {
                next();
                deeper();
                auto n = make(Expr::IsNull, k);
                // Here NOT follows the keyword, unlike NOT LIKE, so the look ahead above does not
                // see it.
                n->negated = acceptWord("not");
                expectWord("null");
                n->args.push_back(std::move(left));
                left = std::move(n);
            } else {
                if (negated)
                    fail();
                return left;
            }
        }
    }
    // Concatenation binds looser than + and - but tighter than a comparison: "a & b + c = d" is (a
    // & (b + c)) = d.
    ExprP concat()
    {
        ExprP left = additive();
        while (peek().isOp("&")) {
            const Token& t = next();
            auto b = make(Expr::Binary, t);
            b->text = QStringLiteral("&");
            b->args.push_back(std::move(left));
            b->args.push_back(additive());
            left = std::move(b);
        }
        return left;
    }
    // The left operand grows with each turn, so "10 - 3 - 2" is (10 - 3) - 2, which is 5; grouping
    // from the right would give 9.
    ExprP additive()
    {
        ExprP left = multiplicative();
        while (peek().isOp("+") || peek().isOp("-")) {
            const Token& t = next();
            auto b = make(Expr::Binary, t);
            b->text = t.text;
            b->args.push_back(std::move(left));
            b->args.push_back(multiplicative());
            left = std::move(b);
        }
        return left;
    }
    // The unsupported operators of this level are tested on every turn, so they are named even
    // after a valid factor, as in "a * b MOD c".
    ExprP multiplicative()
    {
        ExprP left = unary();
        for (;;) {
            if (peek().isWord("mod"))
                refuse(QStringLiteral("the operator Mod"));
            if (peek().isOp("\\"))
                refuse(QStringLiteral("the operator \\"));
            if (!peek().isOp("*") && !peek().isOp("/"))
                return left;
            const Token& t = next();
            auto b = make(Expr::Binary, t);
            b->text = t.text;
            b->args.push_back(std::move(left));
            b->args.push_back(unary());
            left = std::move(b);
        }
    }
    // A sign binds tighter than * and /, so "-a * b" is (-a) * b. A minus gets a node of its own;
    // a plus changes nothing and leaves none. Each sign recurses and therefore counts as a level.
    ExprP unary()
    {
        if (peek().isOp("-")) {
            const Nest nest(*this);
            const Token& t = next();
            auto u = make(Expr::Unary, t);
            u->text = QStringLiteral("-");
            u->args.push_back(unary());
            return u;
        }
        if (acceptOp("+")) {
            const Nest nest(*this);
            return unary();
        }
        ExprP p = primary();
        if (peek().isOp("^"))
            refuse(QStringLiteral("the operator ^"));
        return p;
    }
    // Reads one operand, chosen by its first token and, for a word, by whether "(" follows.
    ExprP primary()
    {
        const Token& t = peek();
        switch (t.kind) {
        case Token::Number: {
            next();
            auto e = make(Expr::Number, t);
            e->text = t.text;
            return e;
        }
        case Token::String: {
            next();
            auto e = make(Expr::String, t);
            e->text = t.text;
            return e;
        }
        case Token::Date: {
            next();
            auto e = make(Expr::Date, t);
            e->value = t.date;
            e->text = t.text;
            return e;
        }
        case Token::Param: {
            next();
            auto e = make(Expr::Param, t);
            // Parsing runs left to right, so candidates are added in text order. The raw pointer
            // survives the moves that follow, because these hand over the unique_ptr and leave the
            // node where it is.
            params_.push_back(e.get());
            return e;
        }
        case Token::Op:
            if (t.isOp("(")) {
                next();
                // One word after the parenthesis decides. In "((SELECT ...))" the outer pair
                // becomes a Paren node and the inner one a Subquery.
                if (peek().isWord("select")) {
                    auto e = make(Expr::Subquery, t);
                    e->select = select(nullptr);
                    expectOp(")");
                    return e;
                }
                auto e = make(Expr::Paren, t);
                e->args.push_back(expr());
                expectOp(")");
                return e;
            }
            if (t.isOp("!"))
                refuse(QStringLiteral("a reference with !"));
            // This never returns, so the case does not run on into the next one.
            fail();
        case Token::Word:
            // NULL, TRUE, FALSE and EXISTS are reserved words too, so they must be tested before
            // the general check below turns reserved words away.
            if (t.isWord("null")) {
                next();
                return make(Expr::Null, t);
            }
            if (t.isWord("true") || t.isWord("false")) {
                next();
                auto e = make(Expr::Bool, t);
                e->value = t.isWord("true") ? -1 : 0;
                return e;
            }
            if (t.isWord("exists")) {
                next();
                auto e = make(Expr::Exists, t);
                expectOp("(");
                e->select = select(nullptr);
                expectOp(")");
                return e;
            }
            if (isReserved(t))
                fail();
            // Only a plain word can be a function name. A bracketed name before "(" is read as a
            // column, and the parenthesis is then left over as an error.
            if (peek(1).isOp("("))
                return call();
            return columnRef();
        case Token::Bracketed:
            return columnRef();
        default:
            fail();
        }
    }
    // The name is not checked against a list of functions. "f()" gives a node without arguments.
    ExprP call()
    {
        const Token& t = next();
        auto e = make(Expr::Call, t);
        e->text = t.text.toLower();
        expectOp("(");
        if (peek().isWord("distinct") || peek().isWord("distinctrow"))
            refuse(QStringLiteral("DISTINCT inside ") + t.text);
        // A star must be the sole argument: after it the closing parenthesis is expected, so
        // "Count(*, 1)" fails.
        if (peek().isOp("*")) {
            const Token& s = next();
            e->args.push_back(make(Expr::Star, s));
        } else if (!peek().isOp(")")) {
            do {
                e->args.push_back(expr());
            } while (acceptOp(","));
        }
        expectOp(")");
        return e;
    }
    // The first name is stored as the column and becomes the qualifier once a dot and a second
    // name follow: [My Table].[Col] ends with qualifier My Table, text Col and bracketed set from
    // the second token.
    ExprP columnRef()
    {
        const Token& t = next();
        auto e = make(Expr::Column, t);
        e->text = t.text;
        e->bracketed = t.kind == Token::Bracketed;
        if (peek().isOp("!"))
            refuse(QStringLiteral("a reference with !"));
        if (peek().isOp(".") && isName(peek(1))) {
            next();
            const Token& c = next();
            e->qualifier = e->text;
            e->text = c.text;
            e->bracketed = c.kind == Token::Bracketed;
            if (peek().isOp(".") && isName(peek(1)))
                refuse(QStringLiteral("a name with more than one qualifier"));
        }
        // Jet takes a name it cannot find for a parameter, and columns are not known at this
        // stage, so an unqualified [name] is recorded as a candidate while its node stays a
        // Column. A qualified name is never a candidate.
        if (e->bracketed && e->qualifier.isEmpty())
            params_.push_back(e.get());
        return e;
    }

    std::unique_ptr<Select> select(Select* parent);
    std::unique_ptr<FromNode> fromItem(Select& s);
    std::unique_ptr<FromNode> tablePrimary(Select& s);
    void tableName(TableRef& ref, bool allowAlias);
    void columnDef(ColumnDef& def, bool alter);

    QString sql_;
    // Must not change once the constructor is done, because many methods hold references to tokens
    // while reading on.
    std::vector<Token> toks_;
    size_t i_ = 0;
    int depth_ = 0;
    // The caller's vector; candidates are appended and what it already holds is kept.
    std::vector<Expr*>& params_;
};

// Clauses are read in their fixed order, and one out of place stays unread for the caller to
// reject. The end of the text is not checked here, since a sub-select is followed by ")". A parent
// is passed for a derived table in FROM; other sub-selects get null.
std::unique_ptr<Select> Parser::select(Select* parent)
{
    expectWord("select");
    auto s = std::make_unique<Select>();
    s->parent = parent;
    if (acceptWord("distinct"))
        s->distinct = true;
    else if (acceptWord("distinctrow"))
        s->distinctRow = true;
    else
        acceptWord("all");
    if (peek().isWord("top"))
        refuse(QStringLiteral("TOP"));
    do {
        SelectItem item;
        if (acceptOp("*")) {
            item.star = true;
        } else if (isName(peek()) && peek(1).isOp(".") && peek(2).isOp("*")) {
            // All three tokens are checked before one is consumed. expr() would read the name as a
            // column and stop at the dot.
            item.star = true;
            item.starQualifier = next().text;
            next();
            next();
        } else {
            item.expr = expr();
            // An alias in the select list needs AS, while a table alias in FROM may do without it.
            if (acceptWord("as"))
                item.alias = name();
        }
        s->items.push_back(std::move(item));
    } while (acceptOp(","));
    if (peek().isWord("into"))
        refuse(QStringLiteral("SELECT ... INTO"));
    if (acceptWord("from")) {
        do {
            s->from.push_back(fromItem(*s));
        } while (acceptOp(","));
    }
    if (acceptWord("where"))
        s->where = expr();
    if (acceptWord("group")) {
        expectWord("by");
        do {
            s->groupBy.push_back(expr());
        } while (acceptOp(","));
    }
    if (acceptWord("having"))
        s->having = expr();
    if (acceptWord("order")) {
        expectWord("by");
        do {
            OrderItem o;
            o.expr = expr();
            if (acceptWord("desc"))
                o.desc = true;
            else
                acceptWord("asc");
            s->orderBy.push_back(std::move(o));
        } while (acceptOp(","));
    }
    if (peek().isWord("union"))
        refuse(QStringLiteral("UNION"));
    if (peek().isWord("pivot"))
        refuse(QStringLiteral("TRANSFORM ... PIVOT"));
    return s;
}

// Joins group from the left: "A INNER JOIN B ON x LEFT JOIN C ON y" becomes a LEFT join whose left
// side is the join of A and B.
std::unique_ptr<FromNode> Parser::fromItem(Select& s)
{
    const Nest nest(*this);
    auto left = tablePrimary(s);
    // Each join wraps the ones before it.
    const Restore restore{*this, depth_};
    for (;;) {
        QString type;
        if (acceptWord("inner"))
            type = QStringLiteral("INNER");
        else if (acceptWord("left"))
            type = QStringLiteral("LEFT");
        else if (acceptWord("right"))
            type = QStringLiteral("RIGHT");
        else if (peek().isWord("full"))
            refuse(QStringLiteral("FULL JOIN"));
        else if (peek().isWord("join"))
            type = QStringLiteral("INNER");
        else
            return left;
        // OUTER is optional after LEFT or RIGHT. After INNER it stays unread, and the expected
        // JOIN then fails.
        if (type != QLatin1String("INNER"))
            acceptWord("outer");
        expectWord("join");
        // The loop does not recurse, but each turn makes the FROM tree one level deeper, so it is
        // counted.
        deeper();
        auto j = std::make_unique<FromNode>();
        j->kind = FromNode::Join;
        j->joinType = type;
        j->left = std::move(left);
        // The right side is a single table, a derived table or a parenthesised group, so a join on
        // that side has to be written in parentheses.
        j->right = tablePrimary(s);
        expectWord("on");
        j->on = expr();
        left = std::move(j);
    }
}

// Returns a node for one table or one parenthesised group, and notes each table it reads in the
// scope of the select.
std::unique_ptr<FromNode> Parser::tablePrimary(Select& s)
{
    auto node = std::make_unique<FromNode>();
    if (acceptOp("(")) {
        if (peek().isWord("select")) {
            node->kind = FromNode::Table;
            node->table.derived = select(&s);
            expectOp(")");
            acceptWord("as");
            // A derived table must have an alias, though AS may be left out.
            node->table.alias = name();
            // The scope points into the node, which lives on the heap and keeps its address when
            // its unique_ptr is moved into a join.
            s.scope.push_back(&node->table);
            return node;
        }
        node->kind = FromNode::Paren;
        // The same select is passed on, so tables inside the parentheses land in the same scope as
        // those outside.
        node->left = fromItem(s);
        expectOp(")");
        return node;
    }
    node->kind = FromNode::Table;
    tableName(node->table, true);
    if (peek().isWord("in"))
        refuse(QStringLiteral("IN 'file' in a FROM clause"));
    s.scope.push_back(&node->table);
    return node;
}

// Without allowAlias the word after the name stays unread, so "UPDATE T x SET ..." fails where SET
// is expected. With it, an unreserved word directly after the table is its alias; WHERE, ON or
// INNER are reserved and so are not swallowed.
void Parser::tableName(TableRef& ref, bool allowAlias)
{
    ref.name = name();
    if (peek().isOp(".") && isName(peek(1)))
        refuse(QStringLiteral("a qualified table name"));
    if (!allowAlias)
        return;
    if (acceptWord("as"))
        ref.alias = name();
    else if (isName(peek()))
        ref.alias = next().text;
}

// Reads name, type, optional size and then the constraints, stopping before the comma or
// parenthesis that ends the entry.
void Parser::columnDef(ColumnDef& def, bool alter)
{
    def.info.name = name();
    const Token& typeTok = peek();
    if (typeTok.kind != Token::Word)
        fail();
    next();
    int type = dbText;
    bool counter = false;
    if (!typeFromJetWord(typeTok.text, type, counter))
        refuse(QStringLiteral("the column type ") + typeTok.text);
    def.info.type = type;
    def.counter = counter;
    // Holds unless a Text type gives its own length below.
    def.info.size = defaultSize(type);
    if (acceptOp("(")) {
        const Token& n = next();
        if (n.kind != Token::Number)
            fail();
        // Text(50) gives 50, while Text(0) and Text(300) fail the range check below. A number
        // after another type is read and leaves its size alone.
        if (type == dbText)
            def.info.size = n.text.toLong();
        if (acceptOp(",")) {   // Counter(seed, step)
            if (next().kind != Token::Number)
                fail();
        }
        expectOp(")");
        if (type == dbText && (def.info.size < 1 || def.info.size > 255))
            fail();
    }
    if (counter)
        def.info.attributes |= dbAutoIncrField;
    // Our own tables allow the empty text; a column added to an existing table
    // takes the engine's default, which refuses it.
    def.info.allowZeroLength = isTextType(type) && !alter;
    // Constraints may come in any order. The first token that starts none of them ends the loop
    // and is left to the caller.
    for (;;) {
        if (acceptWord("not")) {
            expectWord("null");
            def.info.required = true;
        } else if (acceptWord("null")) {
        } else if (peek().isWord("default")) {
            next();
            // The minus is a token of its own, so -5 arrives as a sign and a 5. A text default is
            // kept with single quotes around it, which tells '5' from the number 5; True is stored
            // as -1. A minus before a text is refused.
            bool negative = acceptOp("-");
            const Token& v = next();
            if (v.kind == Token::Number)
                def.info.defaultValue = (negative ? -1 : 1) * v.text.toDouble();
            else if (v.kind == Token::String && !negative)
                def.info.defaultValue = QString(u'\'' + v.text + u'\'');
            else if (v.isWord("true") || v.isWord("false"))
                def.info.defaultValue = v.isWord("true") ? -1.0 : 0.0;
            else if (v.kind == Token::Date)
                def.info.defaultValue = v.date;
            else
                refuse(QStringLiteral("this DEFAULT value"));
        } else if (acceptWord("constraint")) {
            // The name of the constraint is required but not kept.
            name();
            if (acceptWord("primary")) {
                expectWord("key");
                def.primaryKey = true;
            } else if (acceptWord("unique")) {
                def.unique = true;
            } else if (peek().isWord("not")) {
                // NOT is still unread, so the next turn of the loop handles it as an ordinary NOT
                // NULL.
                continue;
            } else {
                refuse(QStringLiteral("this column constraint"));
            }
        } else if (acceptWord("primary")) {
            expectWord("key");
            def.primaryKey = true;
        } else if (acceptWord("unique")) {
            def.unique = true;
        } else if (peek().isWord("references")) {
            refuse(QStringLiteral("REFERENCES"));
        } else {
            break;
        }
    }
    // SQLite cannot add a primary key or unique column to an existing table. The check waits until
    // the loop is done, because these words may stand anywhere among the constraints.
    if (alter && (def.primaryKey || def.unique || def.counter))
        refuse(QStringLiteral("a key or counter column added by ALTER TABLE"));
}

// The first word picks the branch. A failed acceptWord() consumes nothing, so first is still the
// current token in the later tests. Every branch that succeeds meets at the end-of-text check.
std::unique_ptr<Statement> Parser::statement()
{
    auto st = std::make_unique<Statement>();
    const Token& first = peek();
    if (first.isWord("select")) {
        st->kind = Statement::Select;
        st->select = select(nullptr);
    } else if (acceptWord("insert")) {
        st->kind = Statement::Insert;
        expectWord("into");
        tableName(st->table, false);
        if (acceptWord("in")) {
            if (peek().kind != Token::String)
                fail();
            st->inFile = next().text;
            st->hasInFile = true;
            if (peek().kind == Token::Bracketed || peek().kind == Token::String)
                refuse(QStringLiteral("IN with a connect text"));
        }
        // The list is optional, and columns stays empty without it. Its length is not compared
        // with the number of values here.
        if (peek().isOp("(")) {
            next();
            do {
                st->columns << name();
            } while (acceptOp(","));
            expectOp(")");
        }
        if (acceptWord("values")) {
            if (st->hasInFile)
                refuse(QStringLiteral("INSERT INTO ... IN 'file' VALUES"));
            expectOp("(");
            do {
                st->values.push_back(expr());
            } while (acceptOp(","));
            expectOp(")");
        } else if (peek().isWord("select")) {
            st->select = select(nullptr);
        } else {
            fail();
        }
    } else if (acceptWord("update")) {
        st->kind = Statement::Update;
        tableName(st->table, false);
        // Tested before SET is expected, so that a join is named in the error instead of failing
        // as a plain syntax error.
        if (peek().isWord("inner") || peek().isWord("left") || peek().isWord("right") || peek().isWord("join") || peek().isOp(","))
            refuse(QStringLiteral("UPDATE over a join"));
        expectWord("set");
        do {
            QString col = name();
            if (acceptOp("."))
                col = name();   // Set T.c = ...: SQLite wants the bare name
            expectOp("=");
            // The first = was the assignment, and expr() takes the rest up to a comma or WHERE:
            // "SET a = b = c" stores the result of the comparison b = c in a.
            st->sets.emplace_back(col, expr());
        } while (acceptOp(","));
        if (acceptWord("where"))
            st->where = expr();
    } else if (acceptWord("delete")) {
        st->kind = Statement::Delete;
        // "DELETE FROM T", "DELETE * FROM T" and "DELETE T.* FROM T" give the same tree; the
        // target is the table after FROM.
        if (!acceptOp("*")) {
            if (isName(peek()) && peek(1).isOp(".") && peek(2).isOp("*")) {
                next();
                next();
                next();
            }
        }
        expectWord("from");
        tableName(st->table, false);
        if (peek().isWord("inner") || peek().isWord("left") || peek().isWord("right") || peek().isWord("join") || peek().isOp(","))
            refuse(QStringLiteral("DELETE over a join"));
        if (acceptWord("where"))
            st->where = expr();
    } else if (acceptWord("alter")) {
        expectWord("table");
        tableName(st->table, false);
        if (peek().isWord("alter"))
            refuse(QStringLiteral("ALTER TABLE ... ALTER COLUMN"));
        if (peek().isWord("drop"))
            refuse(QStringLiteral("ALTER TABLE ... DROP"));
        expectWord("add");
        if (peek().isWord("constraint") || peek().isWord("primary") || peek().isWord("unique"))
            refuse(QStringLiteral("ALTER TABLE ... ADD CONSTRAINT"));
        // COLUMN may stand once before the list or again before each entry. It is not reserved, so
        // a column of that name needs brackets here.
        acceptWord("column");
        st->kind = Statement::AlterAdd;
        do {
            acceptWord("column");
            ColumnDef def;
            columnDef(def, true);
            st->columnDefs.push_back(std::move(def));
        } while (acceptOp(","));
    } else if (acceptWord("create")) {
        if (acceptWord("table")) {
            st->kind = Statement::CreateTable;
            tableName(st->table, false);
            expectOp("(");
            do {
                // An entry is a table constraint only when it starts with CONSTRAINT; otherwise it
                // is read as a column.
                if (acceptWord("constraint")) {
                    name();
                    QStringList cols;
                    bool primary = false;
                    if (acceptWord("primary")) {
                        expectWord("key");
                        primary = true;
                    } else if (!acceptWord("unique")) {
                        refuse(QStringLiteral("this table constraint"));
                    }
                    expectOp("(");
                    do {
                        cols << name();
                    } while (acceptOp(","));
                    expectOp(")");
                    if (primary)
                        st->primaryKey = cols;
                    else
                        st->uniques.push_back(cols);
                    // In a do-while loop continue jumps to the condition, so the comma is still
                    // consumed before the next entry.
                    continue;
                }
                ColumnDef def;
                columnDef(def, false);
                st->columnDefs.push_back(std::move(def));
            } while (acceptOp(","));
            expectOp(")");
        } else {
            st->kind = Statement::CreateIndex;
            st->uniqueIndex = acceptWord("unique");
            expectWord("index");
            st->indexName = name();
            expectWord("on");
            tableName(st->table, false);
            expectOp("(");
            do {
                st->columns << name();
                bool desc = false;
                if (acceptWord("desc"))
                    desc = true;
                else
                    acceptWord("asc");
                // One flag is stored for each name, so descending and columns have the same length
                // and share their index.
                st->descending.push_back(desc);
            } while (acceptOp(","));
            expectOp(")");
            if (acceptWord("with")) {
                if (acceptWord("ignore"))
                    expectWord("null");
                else
                    refuse(QStringLiteral("CREATE INDEX ... WITH ") + peek().text);
            }
        }
    } else if (acceptWord("drop")) {
        if (acceptWord("table")) {
            st->kind = Statement::DropTable;
            tableName(st->table, false);
        } else {
            expectWord("index");
            st->kind = Statement::DropIndex;
            st->indexName = name();
            // In Jet an index name belongs to its table, so the table has to be given as well.
            expectWord("on");
            tableName(st->table, false);
        }
    } else if (first.isWord("transform")) {
        refuse(QStringLiteral("TRANSFORM ... PIVOT (crosstab queries)"));
    } else if (first.isWord("parameters")) {
        refuse(QStringLiteral("PARAMETERS declarations"));
    } else {
        // An empty text ends here too, since its first token is End.
        throw vb::Error(3129, QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."),
                        QStringLiteral("DAO"));
    }
    expectEnd();
    return st;
}

} // namespace

// The tree owns its nodes and does not refer to the parser, which is gone on return. The pointers
// in params lead into that tree, so use them only while it lives.
std::unique_ptr<Statement> parseStatement(const QString& sql, std::vector<Expr*>& params)
{
    Parser p(sql, params);
    return p.statement();
}

// An empty criteria is an error, because primary() finds End where an operand must stand. As
// above, params is valid only as long as the returned expression.
ExprP parseCriteria(const QString& criteria, std::vector<Expr*>& params)
{
    Parser p(criteria, params);
    return p.criteria();
}

} // namespace palvo::dao::ast
