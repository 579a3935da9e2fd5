#pragma once

// Reading a large answer without holding the window. The records of an answer's "data" list are
// read a slice at a time, each slice a few milliseconds long, and between slices the event loop
// has its turn: input is answered, the window repaints and other answers are read. Everything
// runs on the window's thread; the result equals BaseEntity<T>::fromAnswer's.

#include "network/base_entity.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace AnswerSlices {

struct Options
{
    qsizetype minBytes = 512 * 1024; // smaller answers are read at once
    int sliceMs = 8;                 // how long one slice reads before the loop's turn
};

template <class L>
struct ListOf
{
    static constexpr bool value = false;
};
template <class E>
struct ListOf<QList<E>>
{
    static constexpr bool value = true;
    using Element = E;
};
template <class E>
struct ListOf<std::optional<QList<E>>> : ListOf<QList<E>>
{};
template <class E>
struct ListOf<Required<QList<E>>> : ListOf<QList<E>>
{};

template <class T>
using DataMember = std::remove_cvref_t<decltype(std::declval<T &>().data)>;

// An answer record whose "data" is a list of records the byte path reads: the lists that grow big.
template <class T>
concept ListAnswer = BytesRecord<T> && requires(T &t) { t.data; } && ListOf<DataMember<T>>::value &&
                     BytesRecord<typename ListOf<DataMember<T>>::Element>;

// The walk over a large answer's "data" list, one element at a time; what it cannot decide
// (text that is no JSON, an answer that is no object, no "data" list, "data" given twice) is
// left to the whole reader.
class ListWalk
{
public:
    explicit ListWalk(QByteArray bytes);
    ~ListWalk();
    ListWalk(const ListWalk &) = delete;
    ListWalk &operator=(const ListWalk &) = delete;

    // Goes to the list's first element: false when the whole reader must decide.
    bool start();
    // Reads the next element with read (a record reader that puts one record into target); false
    // when the list is over or the whole reader must decide. After the first element that cannot
    // be read, the others are only passed over.
    bool next(void (*read)(JsonByteReader &, void *), void *target, const std::string &typeName);
    // After the list: the rest of the answer checked; false when the whole reader must decide.
    bool finish();
    // Why the list failed its record: the first element that could not be read.
    const std::optional<std::string> &failure() const;
    // The answer with its list left empty, to read the rest of it at once.
    QByteArray rest() const;

private:
    struct Walk;
    std::unique_ptr<Walk> d;
};

// The answer's text read as T, its "data" list in slices when the text is large.
template <class T>
QCoro::Task<Result<BaseEntity<T>>> read(QByteArray bytes, Options options = {})
{
    if constexpr (!ListAnswer<T>) {
        co_return BaseEntity<T>::fromAnswer(bytes);
    } else {
        if (bytes.size() < options.minBytes)
            co_return BaseEntity<T>::fromAnswer(bytes);
        using E = typename ListOf<DataMember<T>>::Element;
        ListWalk walk(bytes);
        AbsorbedFailures failures;
        QList<E> rows;
        const auto readRow = [](JsonByteReader &in, void *target) { static_cast<QList<E> *>(target)->append(E::readBytes(in)); };
        bool decided = walk.start();
        QElapsedTimer slice;
        slice.start();
        while (decided) {
            if (slice.elapsed() >= options.sliceMs) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                slice.restart();
            }
            const AnswerReading reading(failures);
            if (!walk.next(readRow, &rows, JsonConvertDetail::typeName<E>())) {
                decided = walk.finish();
                break;
            }
        }
        if (!decided)
            co_return BaseEntity<T>::fromAnswer(bytes);

        // The rest of the answer, its list left empty, is small: it is read at once.
        Result<BaseEntity<T>> head = BaseEntity<T>::fromAnswer(walk.rest());
        if (!head)
            co_return head;
        BaseEntity<T> e = std::move(head).value();
        if (walk.failure()) {
            // The list fails the record that holds it, as when the whole answer is read at once.
            e.data.reset();
            if (failures.count++ == 0)
                failures.first = *walk.failure();
        } else if (e.data) {
            e.data->data = std::move(rows);
        }
        co_return BaseEntity<T>::refusedWhenUnread(std::move(e), failures);
    }
}

} // namespace AnswerSlices
