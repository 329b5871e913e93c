#!/usr/bin/env python3
"""Finds names that sources compiled in one unity batch could take from each other.

A unity batch (CMake's Unity/unity_N_cxx.cxx) includes several sources into one translation
unit, so each sees the names the others define in their unnamed namespaces and as `static`.
The compiler stops at most clashes; these two it lets through and they change what a source
does:
  - a name defined by two sources of a batch (a second overload is quietly added to the
    first one's calls);
  - a name one source defines and another source uses without defining it, taking it from a
    header through `using namespace` or an enclosing namespace (in a batch, the unnamed
    namespace's name wins).
usage: check_unity_names.py BUILD_DIR SOURCE_DIR   (exit 1 and a list when any is found)
"""
import pathlib
import re
import sys

TOKEN = re.compile(r'[A-Za-z_]\w*|::|->|\S')
KEYWORDS = {"const", "constexpr", "static", "inline", "volatile", "mutable", "thread_local",
            "unsigned", "signed", "long", "short", "int", "char", "bool", "void", "float",
            "double", "auto", "typename", "struct", "class", "union", "enum", "operator",
            "template", "return", "new", "delete", "sizeof", "decltype", "noexcept",
            "override", "final", "public", "private", "protected", "virtual", "explicit",
            "friend", "extern", "using", "namespace", "typedef", "default", "this", "true",
            "false", "nullptr", "if", "else", "for", "while", "do", "switch", "case", "break",
            "continue", "goto", "try", "catch", "throw", "static_assert", "consteval",
            "constinit", "co_await", "co_return", "requires", "concept", "alignas"}
MACRO = re.compile(r'^[A-Z][A-Z0-9_]*$')


def strip(text):
    """The text without comments, string and character literals, and preprocessor lines."""
    text = re.sub(r'R"(\w*)\((?:.|\n)*?\)\1"', '""', text)
    out = re.sub(r'//[^\n]*|/\*(?:.|\n)*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                 lambda m: '""' if m.group(0)[0] in '"\'' else ' ', text)
    return re.sub(r'^\s*#[^\n]*(?:\\\n[^\n]*)*', ' ', out, flags=re.M)


def statement_name(tokens):
    """The name a namespace-scope declaration defines, or None; for a using-declaration, the
    name and the entity it names."""
    if not tokens:
        return None
    if tokens[0] == "template":  # skip the parameter list
        depth, i = 0, 1
        while i < len(tokens):
            depth += {"<": 1, ">": -1}.get(tokens[i], 0)
            i += 1
            if depth == 0:
                break
        tokens = tokens[i:]
    if not tokens or tokens[0] in ("using", "namespace", "friend", "extern", "static_assert"):
        if len(tokens) > 2 and tokens[0] == "using" and tokens[2] == "=":
            return tokens[1]
        if len(tokens) > 2 and tokens[0] == "using" and tokens[1] != "namespace" and tokens[-2] == "::":
            return tokens[-1], "".join(tokens[1:])  # a using-declaration: the name of an entity elsewhere
        return None
    for i, t in enumerate(tokens):
        if t in ("class", "struct", "union", "enum"):
            rest = [x for x in tokens[i + 1:] if x not in ("class", "struct")]
            if rest and re.match(r'[A-Za-z_]', rest[0]) and rest[0] not in KEYWORDS:
                return rest[0]
            return None
    name, angle = None, 0
    for i, t in enumerate(tokens):
        angle += {"<": 1, ">": -1}.get(t, 0)
        if angle > 0 or t == ">":
            continue
        if t in ("=", "(", "[", "{", ";", ":"):
            break
        if re.match(r'[A-Za-z_]', t) and t not in KEYWORDS and (i == 0 or tokens[i - 1] != "::"):
            name = t
        elif t == "operator":
            return None
    if name is None or MACRO.match(name) and "(" in tokens and tokens[tokens.index("(") - 1] == name:
        return None
    return name


def file_names(text):
    """(names defined in unnamed namespaces or as `static` at file scope, using-directives).

    The names map to what they name: the entity a using-declaration names, else None (the
    file's own)."""
    tokens = TOKEN.findall(strip(text))
    defined, directives = {}, set()

    def add(name):
        if isinstance(name, tuple):
            defined[name[0]] = name[1]
        elif name:
            defined[name] = None

    scopes = []  # per open brace: "anon", "ns", "enum" or "block"
    statement = []
    i = 0
    while i < len(tokens):
        t = tokens[i]
        in_namespace = all(s in ("anon", "ns") for s in scopes)
        internal = "anon" in scopes or (statement[:1] == ["static"] and in_namespace)
        if t == "{":
            if statement[:1] == ["namespace"]:
                scopes.append("anon" if len(statement) == 1 else "ns")
                if len(statement) > 1:
                    directives.add("".join(statement[1:]) + "::")  # its names are reached too
            else:
                if in_namespace and internal:
                    add(statement_name(statement))
                    if "enum" in statement:
                        j = i + 1
                        while j < len(tokens) and tokens[j] != "}":
                            if re.match(r'[A-Za-z_]', tokens[j]) and tokens[j + 1] in (",", "=", "}") \
                                    and tokens[j - 1] in ("{", ","):
                                add(tokens[j])
                            j += 1
                scopes.append("block")
            statement = []
        elif t == "}":
            if scopes:
                scopes.pop()
            statement = []
        elif t == ";":
            if in_namespace:
                if statement[:2] == ["using", "namespace"]:
                    directives.add("".join(statement[2:]))
                elif internal:
                    add(statement_name(statement))
            statement = []
        else:
            if in_namespace and statement and MACRO.match(statement[0]) and statement[-1] == ")" \
                    and statement.count("(") == statement.count(")"):
                statement = []  # a macro's invocation without a semicolon (IMPLEMENT_DYNCREATE(...))
            statement.append(t)
        i += 1
    return defined, directives


def used_unqualified(text):
    """(names used unqualified, those of them used other than as `Name::`)."""
    tokens = TOKEN.findall(strip(text)) + [";"]
    used = {i for i, t in enumerate(tokens)
            if re.match(r'[A-Za-z_]', t) and (i == 0 or tokens[i - 1] not in (".", "->", "::"))}
    return {tokens[i] for i in used}, {tokens[i] for i in used if tokens[i + 1] != "::"}


def declared_anywhere(text, name):
    """Whether the source declares `name` itself (a local, a member, a parameter...)."""
    for m in re.finditer(r'(\w+|[>*&\]])\s+' + re.escape(name) + r'\s*[=;({,)\[:]', strip(text)):
        if m.group(1) not in ("return", "else", "case", "throw", "new", "delete", "co_return", "co_yield",
                              "do", "goto", "sizeof"):
            return True
    return False


def included_headers(text, source_dir):
    for m in re.finditer(r'^\s*#\s*include\s+"([^"]+)"', text, flags=re.M):
        header = pathlib.Path(source_dir) / m.group(1)
        if header.is_file():
            yield header.read_text(errors="replace")


def batch_findings(sources, source_dir):
    """Findings for the sources of one batch, each a line of text."""
    texts = {s: pathlib.Path(s).read_text(errors="replace") for s in sources}
    names = {s: file_names(texts[s]) for s in sources}
    findings = []
    owners = {}
    for s in sources:
        for name, entity in names[s][0].items():
            owners.setdefault(name, []).append((s, entity))
    for name, files in sorted(owners.items()):
        # Using-declarations of one entity in several sources agree.
        if len(files) > 1 and not (files[0][1] and all(e == files[0][1] for _, e in files)):
            findings.append(f"'{name}' is defined by {', '.join(s for s, _ in files)}")
    for b in sources:
        foreign = {d for d in names[b][1] if not d.startswith("std")}  # directives, own namespaces
        if not foreign:
            continue
        headers = None
        used, used_plain = used_unqualified(texts[b])
        for a in sources:
            if a == b:
                continue
            for name in sorted(names[a][0].keys() & used - names[b][0].keys()):
                entity = names[a][0][name]
                if declared_anywhere(texts[b], name):
                    continue
                # A using-declaration of what the source reaches itself changes nothing; of
                # what it names in full, only its plain uses (`Name::` in a class derived
                # from it is that class).
                if entity and (any(entity == d.rstrip(":") + "::" + name for d in names[b][1])
                               or entity in "".join(strip(texts[b]).split()) and name not in used_plain):
                    continue
                if headers is None:
                    headers = "\n".join(included_headers(texts[b], source_dir))
                if re.search(r'\b' + re.escape(name) + r'\b', strip(headers)):
                    findings.append(f"{b} uses '{name}' from its headers (through `using namespace` or its "
                                    f"own namespace), but {a} defines its own in the same batch")
    return findings


def batches(build_dir):
    for unity in sorted(pathlib.Path(build_dir).rglob("Unity/unity_*_cxx.cxx")):
        sources = re.findall(r'^#include "([^"]+)"', unity.read_text(), flags=re.M)
        if len(sources) > 1:
            yield unity, sources


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    found = 0
    for unity, sources in batches(argv[1]):
        for finding in batch_findings(sources, argv[2]):
            print(f"{unity}: {finding}")
            found += 1
    if found:
        print(f"{found} name(s) shared inside unity batches: rename them, or mark a source "
              "SKIP_UNITY_BUILD_INCLUSION")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
