#!/usr/bin/env python3
"""Compiles the sources of one target in batches ("unity" files) whose files cannot collide.

    unity_groups.py <target> <batch size> <unity folder> <output.cmake> <cache.json>
                    --include <dir>... --scan <source>... --trusted <source>...

A batch is one translation unit that includes a few sources, so the headers they share are read
and their templates compiled once. Two sources share a batch only when no name that one declares
at namespace scope (an unnamed namespace's too) is a name the other declares or sees in the
project's headers it includes: a helper written in two files never meets itself. A source that
opens a namespace for the rest of the file (`using namespace`), defines a macro or holds a Q_OBJECT
class is compiled alone. --trusted sources (the generated records, which are made at build time
and never collide) are batched in order without being read.

The batch files name their sources relative to themselves, so that a checkout at another path
makes the same files and the compiler cache serves them. The output is a CMake snippet that hands
the batches to the target and keeps the batched sources from being compiled on their own; a batch
file is rewritten only when its contents change.
"""
import json
import os
import re
import sys

KEYWORDS = {
    'if', 'for', 'while', 'switch', 'return', 'sizeof', 'alignof', 'decltype', 'static_assert',
    'operator', 'new', 'delete', 'catch', 'co_await', 'co_return', 'co_yield', 'noexcept',
    'requires', 'template', 'typename', 'const', 'constexpr', 'static', 'inline', 'struct', 'class',
    'enum', 'union', 'namespace', 'using', 'typedef', 'auto', 'void', 'int', 'bool', 'double', 'char',
    'float', 'long', 'short', 'unsigned', 'signed', 'explicit', 'virtual', 'override', 'final',
    'public', 'private', 'protected', 'default', 'case', 'do', 'else', 'true', 'false', 'nullptr',
    'this', 'throw', 'try', 'extern', 'friend', 'mutable', 'volatile', 'thread_local', 'consteval',
    'constinit', 'Q_OBJECT', 'Q_DECLARE_METATYPE', 'Q_ENUM', 'TEST', 'TEST_F', 'TEST_P',
    'INSTANTIATE_TEST_SUITE_P', 'TYPED_TEST', 'TYPED_TEST_SUITE',
}
NOT_TYPES = {'return', 'case', 'co_return', 'co_await', 'co_yield', 'new', 'delete', 'throw', 'else',
             'do', 'goto', 'sizeof', 'operator'}
TOKEN = re.compile(r'[A-Za-z_]\w*|::|&&|[{}()\[\];=<>,*&]|"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'|\S')
IDENT = re.compile(r'[A-Za-z_]\w*$')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def declared(prev):
    """Whether the last token is a name being declared: it follows a type."""
    if len(prev) < 2 or not IDENT.match(prev[-1]) or prev[-1] in KEYWORDS:
        return False
    before = prev[-2]
    if before in ('>', '*', '&', '&&'):
        return True
    return bool(IDENT.match(before)) and before not in NOT_TYPES


def strip(text):
    """The text without comments, raw strings and preprocessor lines."""
    text = re.sub(r'R"(\w*)\((.|\n)*?\)\1"', '""', text)
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r'/\*(.|\n)*?\*/', '', text)
    lines = []
    cont = False
    for line in text.split('\n'):
        if cont or line.lstrip().startswith('#'):
            cont = line.rstrip().endswith('\\')
            continue
        lines.append(line)
    return '\n'.join(lines)


def names_of(raw):
    """The names a text declares at namespace scope."""
    tokens = TOKEN.findall(strip(raw))
    names = set()
    stack = []  # per open brace: whether it opened a namespace
    paren = 0
    prev = []
    for t in tokens:
        at_ns = all(stack) and paren == 0
        if t == '(':
            if at_ns and declared(prev):
                names.add(prev[-1])
            paren += 1
        elif t == ')':
            paren = max(0, paren - 1)
        elif t == '{':
            is_ns = paren == 0 and 'namespace' in prev[-4:] and '=' not in prev[-4:]
            if at_ns and not is_ns and declared(prev):
                names.add(prev[-1])
            stack.append(is_ns)
            paren = 0
        elif t == '}':
            if stack:
                stack.pop()
        elif at_ns:
            if t in ('=', ';', '[') and declared(prev):
                names.add(prev[-1])
            if t == ';' and 'using' in prev and '=' not in prev[prev.index('using'):] and IDENT.match(prev[-1]):
                names.add(prev[-1])
            if prev and prev[-1] in ('class', 'struct', 'enum', 'union', 'using', 'typedef', 'namespace') \
                    and IDENT.match(t) and t not in KEYWORDS:
                names.add(t)
        prev.append(t)
        if len(prev) > 8:
            prev.pop(0)
    return names


class Scanner:
    def __init__(self, includes, cache_path):
        self.includes = includes
        self.cache_path = cache_path
        try:
            with open(cache_path) as f:
                self.cache = json.load(f)
        except (OSError, ValueError):
            self.cache = {}
        self.seen = {}
        self.used = set()

    def read(self, path):
        """(names, local includes, alone) of one file, from the cache while the file is unchanged."""
        self.used.add(path)
        st = os.stat(path)
        key = '%d:%d' % (st.st_mtime_ns, st.st_size)
        hit = self.cache.get(path)
        if hit and hit[0] == key:
            return set(hit[1]), hit[2], hit[3]
        with open(path, encoding='utf-8', errors='replace') as f:
            raw = f.read()
        alone = bool(re.search(r'^\s*using\s+namespace\b', raw, re.M)) or bool(
            re.search(r'^\s*#\s*(define|undef)\b', raw, re.M)) or 'Q_OBJECT' in raw
        names = names_of(raw)
        incs = []
        for inc in INCLUDE.findall(raw):
            for base in [os.path.dirname(path)] + self.includes:
                cand = os.path.normpath(os.path.join(base, inc))
                if os.path.isfile(cand):
                    incs.append(cand)
                    break
        self.cache[path] = [key, sorted(names), incs, alone]
        return names, incs, alone

    def visible(self, path):
        """The names of the project's headers that a file sees, through its includes."""
        if path in self.seen:
            return self.seen[path]
        self.seen[path] = set()
        out = set()
        for inc in self.read(path)[1]:
            out |= self.read(inc)[0]
            out |= self.visible(inc)
        self.seen[path] = out
        return out

    def save(self):
        tmp = self.cache_path + '.tmp'
        os.makedirs(os.path.dirname(tmp), exist_ok=True)
        kept = {p: v for p, v in self.cache.items() if p in self.used or os.path.exists(p)}
        with open(tmp, 'w') as f:
            json.dump(kept, f)
        os.replace(tmp, self.cache_path)


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path) as f:
            if f.read() == text:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)


def main():
    target, size, folder, out, cache = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]
    lists = {'--include': [], '--scan': [], '--trusted': []}
    cur = None
    for a in sys.argv[6:]:
        if a in lists:
            cur = a
        else:
            lists[cur].append(a)
    scanner = Scanner(lists['--include'], cache)
    batches = []  # [own names, seen names, files]
    for src in sorted(s for s in lists['--scan'] if s.endswith('.cpp')):
        own, _, alone = scanner.read(src)
        if alone:
            continue
        seen = scanner.visible(src)
        for b in batches:
            if len(b[2]) < size and not (b[0] & (own | seen)) and not (own & b[1]):
                b[0] |= own
                b[1] |= seen
                b[2].append(src)
                break
        else:
            batches.append([set(own), set(seen), [src]])
    groups = [b[2] for b in batches if len(b[2]) > 1]
    trusted = sorted(s for s in lists['--trusted'] if s.endswith('.cpp'))
    groups += [trusted[i:i + 2 * size] for i in range(0, len(trusted), 2 * size) if len(trusted[i:i + 2 * size]) > 1]
    scanner.save()

    made = []
    batched = []
    for n, files in enumerate(groups):
        path = os.path.join(folder, '%s_%d.cpp' % (target, n))
        text = '// Made by the build: a batch of the sources below, compiled as one.\n' + ''.join(
            '#include "%s"\n' % os.path.relpath(f, folder) for f in files)
        write_if_changed(path, text)
        made.append(path)
        batched += files
    for stale in os.listdir(folder) if os.path.isdir(folder) else []:
        p = os.path.join(folder, stale)
        if stale.startswith(target + '_') and p not in made:
            os.remove(p)
    q = lambda fs: ' '.join('"%s"' % f for f in fs)
    # A change to any file read may change the batches: each one makes CMake run again.
    snippet = 'set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS %s)\n' % q(sorted(scanner.used))
    if made:
        snippet += ('set_source_files_properties(%s TARGET_DIRECTORY %s PROPERTIES HEADER_FILE_ONLY ON)\n'
                    % (q(batched), target) +
                   'target_sources(%s PRIVATE %s)\n' % (target, q(made)))
    write_if_changed(out, snippet)


if __name__ == '__main__':
    main()
