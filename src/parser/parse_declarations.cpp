// Statement grammar of the declarations (TYPE, SUB, FUNCTION, LOCAL, DIM, REDIM,
// ERASE) and of the data statements (DATA, READ, RESTORE). TYPE and procedure
// definitions fill the TypeTable and ProcTable and leave a NOP in the program.
#include <string>

#include "driver/interpreter.h"
#include "parser/block_matching.h"
#include "parser/statement_grammar.h"

namespace mirvel {
namespace {

bool ends_with_dollar(std::string_view name) {
    return !name.empty() && name.back() == '$';
}

// The word at the current token, whatever its kind, trimmed and lower-cased.
std::string word_at(const Parser& p, int32_t offset = 0) {
    return lower_trim(p.peek(offset).text);
}

StmtPtr make_nop() {
    return make_simple_statement(StmtKind::Nop);
}

// Optional empty parentheses after an array name: a "(" is taken with its ")".
void skip_empty_parentheses(Parser& p) {
    if (p.accept(TokenKind::LParen)) p.expect(TokenKind::RParen);
}

bool at_line_separator(const Parser& p) {
    return p.kind() == TokenKind::Newline || p.kind() == TokenKind::Colon;
}

// ' field := name [AS type]
void parse_type_field(Parser& p, TypeDef& def) {
    TypeField field;
    field.name = trim(p.peek().text);
    p.advance();
    field.isString = ends_with_dollar(field.name);
    if (p.accept_keyword("as")) {
        // Any type word is accepted; only STRING changes the field.
        const std::string type_word = word_at(p);
        p.advance();
        if (type_word == "string") {
            field.isString = true;
            if (!ends_with_dollar(field.name)) field.name += '$';
        }
    }
    field.defaultText = field.isString ? "" : "0";
    if (def.fieldCount() < kMaxTypeFields) def.fields.push_back(std::move(field));
}

// ' params := [BYREF | BYVAL] name [AS type] {"," ...}
bool parse_parameters(Parser& p, ProcDef& def) {
    do {
        const bool by_ref = p.accept_keyword("byref");
        if (!by_ref) p.accept_keyword("byval");
        if (p.kind() != TokenKind::Identifier) {
            p.report("Expected parameter name in " + def.name);
            return false;
        }
        Param param;
        param.name = trim(p.peek().text);
        param.byRef = by_ref;
        param.var_id = p.intern(param.name);
        p.advance();
        if (p.accept_keyword("as")) p.advance();
        if (def.paramCount() < kMaxParams) def.params.push_back(std::move(param));
    } while (p.accept(TokenKind::Comma));
    return true;
}

// The END SUB / END FUNCTION that closes this kind of body, consumed when found.
bool accept_body_end(Parser& p, bool is_function) {
    const std::string single = is_function ? "endfunction" : "endsub";
    const std::string second = is_function ? "function" : "sub";
    if (word_at(p) == single) {
        p.advance();
        return true;
    }
    if (word_at(p) == "end" && word_at(p, 1) == second) {
        p.advance();
        p.advance();
        return true;
    }
    return false;
}

// ' body := {statement | label} END SUB|FUNCTION
// Failed statements are counted without the "Syntax error near" line: only their
// own messages appear.
bool parse_body(Parser& p, ProcDef& def, std::string_view upper_word) {
    for (;;) {
        while (at_line_separator(p)) p.advance();
        if (p.at_end()) {
            p.report("Unterminated " + std::string(upper_word) + ": " + def.name);
            return false;
        }
        if (accept_body_end(p, def.isFunction)) return true;
        if (p.kind() == TokenKind::Label) {
            std::string label = trim(p.peek().text);
            if (!label.empty() && label.back() == ':') label.pop_back();
            def.labels.set(label, std::to_string(def.body.size()));
            p.advance();
            continue;
        }
        const int32_t line = p.peek().line;
        StmtPtr statement = parse_statement(p);
        if (statement) {
            statement->line = line;
            def.body.append(std::move(statement));
        } else {
            p.count_error();
            p.skip_to_line_end();
        }
        // A nesting overflow has been reported and counted once; the next line
        // starts afresh.
        p.clear_abandoned();
    }
}

}  // namespace

// ' TYPE name {field} END TYPE
StmtPtr parse_type(Parser& p) {
    p.advance();
    if (p.kind() != TokenKind::Identifier) {
        p.report("Expected type name after TYPE");
        return nullptr;
    }
    TypeDef def;
    def.typeName = lower_trim(p.peek().text);
    p.advance();
    for (;;) {
        while (at_line_separator(p)) p.advance();
        if (p.at_end()) {
            p.report("Unterminated TYPE block: " + def.typeName);
            return nullptr;
        }
        if (word_at(p) == "endtype") {
            p.advance();
            break;
        }
        if (word_at(p) == "end" && word_at(p, 1) == "type") {
            p.advance();
            p.advance();
            break;
        }
        if (p.kind() != TokenKind::Identifier) {
            p.report("Expected field name in TYPE " + def.typeName);
            return nullptr;
        }
        parse_type_field(p, def);
    }
    // Visible to DIM ... AS only from here on.
    p.program.types.types.push_back(std::move(def));
    return make_nop();
}

// ' SUB|FUNCTION name [( params )] [AS type] body END SUB|FUNCTION
StmtPtr parse_procedure(Parser& p) {
    const bool is_function = word_at(p) == "function";
    const std::string upper_word = is_function ? "FUNCTION" : "SUB";
    p.advance();
    if (p.kind() != TokenKind::Identifier) {
        p.report("Expected procedure name after " + upper_word);
        return nullptr;
    }
    ProcDef def;
    def.name = trim(p.peek().text);
    def.lookupName = to_lower(def.name);
    def.name_var_id = p.intern(def.name);
    def.isFunction = is_function;
    p.advance();
    if (p.accept(TokenKind::LParen)) {
        if (p.kind() != TokenKind::RParen && !parse_parameters(p, def)) return nullptr;
        p.expect(TokenKind::RParen);
    }
    if (is_function && p.accept_keyword("as")) p.advance();  // result type, ignored
    if (!parse_body(p, def, upper_word)) return nullptr;
    match_blocks(def.body, def.labels, p.interp);
    // Findable by name only from here on.
    p.program.procs.procs.push_back(std::move(def));
    return make_nop();
}

// ' LOCAL name [AS type] {"," name [AS type]}
StmtPtr parse_local(Parser& p) {
    p.advance();
    auto local = std::make_unique<LocalStmt>();
    do {
        if (p.kind() != TokenKind::Identifier) {
            p.report("Expected variable name after LOCAL");
            return nullptr;
        }
        if (static_cast<int32_t>(local->names.size()) < kMaxTargets) {
            local->names.push_back(p.var_ref(p.peek().text));
        }
        p.advance();
        if (p.accept_keyword("as")) p.advance();  // a type word does not make a string
    } while (p.accept(TokenKind::Comma));
    return local;
}

// ' DATA expr {"," expr}
StmtPtr parse_data(Parser& p) {
    p.advance();
    do {
        p.program.data.push_back(p.parse_expression());
    } while (p.accept(TokenKind::Comma));
    return make_nop();
}

// ' READ target {"," target}     target := name [( i [, j] )] [. field]
StmtPtr parse_read(Parser& p) {
    p.advance();
    auto read = std::make_unique<ReadStmt>();
    do {
        if (p.kind() != TokenKind::Identifier) {
            p.report("Expected variable in READ");
            return nullptr;
        }
        ReadTarget target;
        std::string name = trim(p.peek().text);
        p.advance();
        if (p.accept(TokenKind::LParen)) {
            target.index1 = p.parse_expression();
            if (p.accept(TokenKind::Comma)) target.index2 = p.parse_expression();
            p.expect(TokenKind::RParen);
        }
        if (p.at_operator(".")) {
            p.advance();
            if (p.kind() != TokenKind::Identifier) {
                p.report("Expected field name after '.' in READ");
                return nullptr;
            }
            name += "." + trim(p.peek().text);
            p.advance();
        }
        target.target.name = std::move(name);
        // Only a scalar target is a variable; an element names an array.
        if (!target.index1) target.target.var_id = p.intern(target.target.name);
        if (static_cast<int32_t>(read->targets.size()) < kMaxTargets) {
            read->targets.push_back(std::move(target));
        }
    } while (p.accept(TokenKind::Comma));
    return read;
}

// ' RESTORE [label | line-number]
StmtPtr parse_restore(Parser& p) {
    p.advance();
    auto restore = std::make_unique<RestoreStmt>();
    if (p.kind() == TokenKind::Identifier || p.kind() == TokenKind::Number) {
        restore->label = lower_trim(p.peek().text);
        p.advance();
    }
    return restore;
}

namespace {

// ' bounds := ")" | [lower TO] upper ["," [lower TO] upper] ")"
void parse_dim_bounds(Parser& p, DimEntry& entry) {
    if (p.accept(TokenKind::RParen)) return;
    ExprPtr first = p.parse_expression();
    if (p.accept_keyword("to")) {
        entry.lower1 = std::move(first);
        entry.upper1 = p.parse_expression();
    } else {
        entry.upper1 = std::move(first);
    }
    if (p.accept(TokenKind::Comma)) {
        ExprPtr second = p.parse_expression();
        if (p.accept_keyword("to")) {
            entry.lower2 = std::move(second);
            entry.upper2 = p.parse_expression();
        } else {
            entry.upper2 = std::move(second);
        }
    }
    p.expect(TokenKind::RParen);
}

// ' initializer := "=" "{" [expr {"," expr}] "}"     (after the bounds)
bool parse_dim_initializer(Parser& p, DimEntry& entry) {
    if (entry.upper2) {
        p.report("Initializer list {...} only supported for 1D arrays");
        return false;
    }
    if (p.kind() != TokenKind::LBrace) {
        p.report("Expected '{' after '=' in DIM");
        return false;
    }
    p.advance();
    if (p.accept(TokenKind::RBrace)) return true;
    do {
        entry.initializers.push_back(p.parse_expression());
    } while (p.accept(TokenKind::Comma));
    p.expect(TokenKind::RBrace);
    return true;
}

// ' DIM name AS type
StmtPtr parse_dim_typed_scalar(Parser& p) {
    auto dim = std::make_unique<DimAsStmt>();
    dim->name = trim(p.peek().text);
    p.advance();
    p.advance();
    const std::string type_word = word_at(p);
    p.advance();
    // Plain type words get a prefix that no TYPE name can carry.
    dim->type_name = p.program.types.find_type(type_word) >= 0 ? type_word : "__prim_" + type_word;
    return dim;
}

}  // namespace

// ' DIM name AS type | DIM entry {"," entry}
// '   entry := name ( bounds ) [AS type | = { values }]
StmtPtr parse_dim(Parser& p) {
    p.advance();
    if (p.kind() == TokenKind::Identifier && word_at(p, 1) == "as")
        return parse_dim_typed_scalar(p);
    auto dim = std::make_unique<DimStmt>();
    do {
        if (p.kind() != TokenKind::Identifier) {
            p.report("Expected array name after DIM");
            return nullptr;
        }
        DimEntry entry;
        entry.name = trim(p.peek().text);
        p.advance();
        p.expect(TokenKind::LParen);
        parse_dim_bounds(p, entry);
        if (p.accept_keyword("as")) {
            const std::string type_word = word_at(p);
            p.advance();
            if (p.program.types.find_type(type_word) < 0) {
                p.report("Unknown TYPE in DIM: " + type_word);
                return nullptr;
            }
            // An array of records replaces the whole statement; its second
            // dimension is not kept.
            auto typed = std::make_unique<DimAsStmt>();
            typed->name = std::move(entry.name);
            typed->type_name = type_word;
            typed->is_array = true;
            typed->lower = std::move(entry.lower1);
            typed->upper = std::move(entry.upper1);
            return typed;
        }
        if (p.accept(TokenKind::Equals) && !parse_dim_initializer(p, entry)) return nullptr;
        dim->entries.push_back(std::move(entry));
    } while (p.accept(TokenKind::Comma));
    return dim;
}

// ' REDIM [PRESERVE] name ( upper [, upper] )
StmtPtr parse_redim(Parser& p) {
    p.advance();
    auto redim = std::make_unique<RedimStmt>();
    redim->preserve = p.accept_keyword("preserve");
    if (p.kind() != TokenKind::Identifier) {
        p.report("Expected array name after REDIM");
        return nullptr;
    }
    redim->name = trim(p.peek().text);
    p.advance();
    p.expect(TokenKind::LParen);
    redim->upper1 = p.parse_expression();
    if (p.accept(TokenKind::Comma)) redim->upper2 = p.parse_expression();
    p.expect(TokenKind::RParen);
    return redim;
}

// ' ERASE name [()] {"," name [()]}
StmtPtr parse_erase(Parser& p) {
    p.advance();
    auto erase = std::make_unique<EraseStmt>();
    do {
        if (p.kind() != TokenKind::Identifier) {
            p.report("Expected array name after ERASE");
            return nullptr;
        }
        erase->names.push_back(trim(p.peek().text));
        p.advance();
        skip_empty_parentheses(p);
    } while (p.accept(TokenKind::Comma));
    return erase;
}

}  // namespace mirvel
