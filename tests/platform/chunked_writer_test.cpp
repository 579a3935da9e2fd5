/*
 * Drives a ChunkedWriter over the near end of a SerialLink and compares what the far end collects
 * in `received` with a generated byte pattern. The sized cases split a job over two writes and
 * watch how much the socket holds; the other tests feed flow control bytes in by hand through
 * received(), or break the connection in three ways. Both ends live in this thread, so bytes reach
 * `received` only while the event loop runs, and their arrival is waited for before they are
 * compared.
 */
#include "platform/chunked_writer.h"

#include "platform/serial_link_support.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

namespace {

// Byte i is 7i + i / 251 cut to eight bits. Steps of 7 alone would repeat after 256 bytes; the
// quotient shifts later stretches, so byte 256 is 1792 + 1, stored as 1 where byte 0 is 0. A lost
// or swapped piece then shows in the comparison.
QByteArray pattern(qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char(i * 7 + i / 251);
    return out;
}

struct Sized
{
    const char *name;
    qsizetype bytes;
    int chunk;
};

class ChunkedWriterSizesTest : public ::testing::TestWithParam<Sized>
{
};

} // namespace

// Everything arrives in order, and the connection never holds more than one piece that it has
// not passed on: the next piece waits for the last.
TEST_P(ChunkedWriterSizesTest, WritesEverythingInOrderOnePieceAtATime)
{
    const Sized &row = GetParam();
    SerialLink link;
    ASSERT_TRUE(link.ok());
    ChunkedWriter writer(link.near.get(), ChunkedWriter::Params{.chunkBytes = row.chunk});
    qint64 mostHeld = 0;
    QObject::connect(link.near.get(), &QIODevice::bytesWritten, &writer,
                     [&] { mostHeld = std::max(mostHeld, link.near->bytesToWrite()); });
    QSignalSpy drained(&writer, &ChunkedWriter::drained);
    // Both parts are cut at the same rounded-down third, so 100 bytes go as 33 and 67, with none
    // lost or doubled.
    const QByteArray job = pattern(row.bytes);
    // Two jobs queue one after the other.
    writer.write(job.left(row.bytes / 3));
    // The first piece may be handed over before bytesWritten has fired, so the backlog is sampled
    // here too.
    mostHeld = std::max(mostHeld, link.near->bytesToWrite());
    writer.write(job.mid(row.bytes / 3));
    EXPECT_RUNNING_UNTIL(link.received.size() == job.size());
    EXPECT_TRUE(link.received == job);
    EXPECT_LE(mostHeld, row.chunk);
    EXPECT_GE(drained.size(), 1);
    EXPECT_EQ(writer.pending(), 0);
    EXPECT_FALSE(writer.failed());
}

// The sizes cover a job below one piece, an exact multiple (4096 is 8 x 512) and one with a rest
// (204817 is 400 x 512 + 17).
INSTANTIATE_TEST_SUITE_P(Jobs, ChunkedWriterSizesTest,
                         ::testing::Values(Sized{"SmallerThanAPiece", 100, 512}, Sized{"WholePieces", 4096, 512},
                                           Sized{"ALargePicture", 200 * 1024 + 17, 512}, Sized{"TinyPieces", 3000, 7}),
                         [](const auto &info) { return std::string(info.param.name); });

// The printer's XOFF holds what is not yet handed over until its XON; both in one reply cancel.
TEST(ChunkedWriterTest, XoffHoldsTheFlowUntilXon)
{
    SerialLink link;
    ASSERT_TRUE(link.ok());
    ChunkedWriter writer(link.near.get());
    writer.received(QByteArray(1, ChunkedWriter::kXoff));
    EXPECT_TRUE(writer.held());
    const QByteArray job = pattern(5000);
    writer.write(job);
    EXPECT_EQ(writer.pending(), job.size());
    EXPECT_EQ(link.near->bytesToWrite(), 0) << "nothing handed over while held";
    // The XON comes behind other status bytes, so the writer has to look past the start of a
    // reply.
    writer.received(QByteArray("status") + ChunkedWriter::kXon);
    EXPECT_FALSE(writer.held());
    EXPECT_RUNNING_UNTIL(link.received.size() == job.size());
    EXPECT_TRUE(link.received == job);

    writer.received(QByteArray(1, ChunkedWriter::kXoff) + ChunkedWriter::kXon);
    EXPECT_FALSE(writer.held());
}

// A connection that breaks ends the writer once, with a reason; what was not written is dropped
// and later jobs are refused.
TEST(ChunkedWriterTest, ABrokenConnectionEndsTheWriter)
{
    enum class Break
    {
        peerGoneBefore,
        peerGoneMidway,
        closedHere
    };
    for (const Break how : {Break::peerGoneBefore, Break::peerGoneMidway, Break::closedHere}) {
        SCOPED_TRACE(int(how));
        SerialLink link;
        ASSERT_TRUE(link.ok());
        ChunkedWriter writer(link.near.get());
        QSignalSpy failed(&writer, &ChunkedWriter::failedWith);
        // A megabyte is far more than the 4096-byte buffers SerialLink asks for, so much of the
        // job is still unwritten when the connection breaks.
        const QByteArray job = pattern(1024 * 1024);
        if (how == Break::peerGoneBefore) {
            link.far->abort();
            writer.write(job);
        } else if (how == Break::peerGoneMidway) {
            // SerialLink connected its reading slot first, so far takes in the first bytes and
            // then aborts.
            QObject::connect(link.far.get(), &QLocalSocket::readyRead, link.far.get(), [&] { link.far->abort(); });
            writer.write(job);
        } else {
            writer.write(job);
            link.near->close();
        }
        EXPECT_RUNNING_UNTIL(failed.size() == 1);
        // Stops here if no report came, since first() below needs an entry.
        ASSERT_EQ(failed.size(), 1);
        EXPECT_FALSE(failed.first().first().toString().isEmpty());
        EXPECT_TRUE(writer.failed());
        EXPECT_EQ(writer.pending(), 0);
        writer.write(job);
        EXPECT_EQ(writer.pending(), 0);
        // Gives a second report, if the refused job queued one, the chance to arrive before the
        // count is checked again.
        QCoreApplication::processEvents();
        EXPECT_EQ(failed.size(), 1);
    }
}
