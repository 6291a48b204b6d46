"""Reading C++ sources as code: the tools that check the layout of src/ (function lengths,
classes outside their namespace, includes) look only at code, never into comments, strings,
character literals or preprocessor lines, which this blanks the same way for all of them; they
read the same files, those with one of the suffixes below, and the includes as one reader."""
import os
import re

HEADER_SUFFIXES = (".h", ".hpp", ".hh", ".hxx", ".inl")
SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx")
CPP_SUFFIXES = HEADER_SUFFIXES + SOURCE_SUFFIXES

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*(?:"([^"\n]+)"|<([^>\n]+)>)', re.M)


def is_cpp(path):
    """Whether the file is a C++ header or source, by its suffix."""
    return os.path.splitext(path)[1] in CPP_SUFFIXES


def includes(text):
    """(name, angled) of every #include of the text in order, "x.h" and <x.h> alike; an include
    inside a comment is none."""
    return [(quoted or angled, not quoted)
            for quoted, angled in INCLUDE.findall(blank_literals(text, keep_preprocessor=True))]


def blank_literals(text, keep_preprocessor=False):
    """The text with comments, strings and character literals replaced by spaces (newlines kept);
    preprocessor lines too, unless keep_preprocessor (then they stay as written)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            # A digit separator (1'000'000) is not a character literal.
            run = re.search(r"[A-Za-z0-9_.']*$", text[max(0, i - 64):i]).group(0)
            if c == "'" and run[:1].isdigit() and i + 1 < n and text[i + 1].isalnum():
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(" " * (j - i))
            i = j
        elif c == "#" and (i == 0 or text[text.rfind("\n", 0, i) + 1:i].strip() == ""):
            # A preprocessor line (with its continuations) holds no braces of the code.
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    k = n
                    break
                if text[k - 1] != "\\":
                    break
                j = k + 1
            out.append(text[i:k] if keep_preprocessor else re.sub(r"[^\n]", " ", text[i:k]))
            i = k
        else:
            out.append(c)
            i += 1
    return "".join(out)
