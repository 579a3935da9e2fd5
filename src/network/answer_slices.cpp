#include "network/answer_slices.h"

#include "generated/json/base/json_byte_reader.h"
#include "network/answer_text.h"

namespace AnswerSlices {

struct ListWalk::Walk
{
    explicit Walk(QByteArray text)
        : bytes(std::move(text)), in(bytes.constData(), bytes.constData() + bytes.size(), kMaxAnswerDepth)
    {
    }

    QByteArray bytes;
    JsonByteReader in;
    const char *listBegin = nullptr;
    const char *listEnd = nullptr;
    bool elementNext = false;
    std::optional<std::string> failure;
};

ListWalk::ListWalk(QByteArray bytes) : d(std::make_unique<Walk>(std::move(bytes))) {}

ListWalk::~ListWalk() = default;

bool ListWalk::start()
{
    JsonByteReader &in = d->in;
    try {
        in.begin();
        if (in.peek() != JsonByteReader::Kind::Object || !in.objectBegin())
            return false;
        do {
            if (in.key() == std::string_view("data")) {
                if (in.peek() != JsonByteReader::Kind::Array)
                    return false;
                d->listBegin = in.pos();
                d->elementNext = in.arrayBegin();
                return true;
            }
            in.skipValue();
        } while (in.objectNext());
    } catch (const JsonBytesUndecided &) {
    }
    return false;
}

bool ListWalk::next(void (*read)(JsonByteReader &, void *), void *target, const std::string &typeName)
{
    JsonByteReader &in = d->in;
    if (!d->elementNext)
        return false;
    try {
        const JsonByteReader::Kind kind = in.peek();
        if (d->failure) {
            in.skipValue();
        } else if (kind != JsonByteReader::Kind::Object) {
            // As the list field's reader: an element that is no record fails the list.
            in.skipValue();
            d->failure = "\"data\": a list element converted to nothing";
        } else {
            const char *start = in.pos();
            const int depth = in.depth();
            try {
                read(in, target);
            } catch (const RecordReadError &e) {
                JsonConvertDetail::absorbed(typeName, e);
                in.rewind(start, depth);
                in.skipValue();
                d->failure = e.message;
            }
        }
        d->elementNext = in.arrayNext();
        return true;
    } catch (const JsonBytesUndecided &) {
        d->listEnd = nullptr;
        d->elementNext = false;
        d->listBegin = nullptr;
    }
    return false;
}

bool ListWalk::finish()
{
    JsonByteReader &in = d->in;
    if (!d->listBegin)
        return false;
    try {
        d->listEnd = in.pos();
        while (in.objectNext()) {
            if (in.key() == std::string_view("data"))
                return false; // given twice: the last one counts, as the whole reader knows
            in.skipValue();
        }
        in.end();
        return true;
    } catch (const JsonBytesUndecided &) {
    }
    return false;
}

const std::optional<std::string> &ListWalk::failure() const
{
    return d->failure;
}

QByteArray ListWalk::rest() const
{
    const char *begin = d->bytes.constData();
    const char *end = begin + d->bytes.size();
    QByteArray out;
    out.reserve(qsizetype(d->listBegin - begin) + 2 + qsizetype(end - d->listEnd));
    out.append(begin, qsizetype(d->listBegin - begin));
    out.append("[]", 2);
    out.append(d->listEnd, qsizetype(end - d->listEnd));
    return out;
}

} // namespace AnswerSlices
