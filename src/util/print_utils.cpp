/*
 * Packs a line's kind and its options into a record, then writes that record as a JSON object for
 * the printer.
 */
#include "util/print_utils.h"

// The options arrive by value, so their strings are moved into the members; underline has no
// option and keeps its default 0.
PrintLineData::PrintLineData(QString type, Opts opts)
    : type(std::move(type)), content(std::move(opts.content)), size(opts.size), align(opts.align), weight(opts.weight),
      width(opts.width), height(opts.height), linefeed(opts.linefeed), x(opts.x), y(opts.y),
      barcodeType(std::move(opts.barcodeType))
{
}

Json PrintLineData::toJson() const
{
    Json j = Json::object();
    j["type"] = type.toStdString();
    j["content"] = content.toStdString();
    j["size"] = qint64(size);
    j["align"] = qint64(align);
    j["weight"] = qint64(weight);
    j["width"] = qint64(width);
    j["height"] = qint64(height);
    j["underline"] = qint64(underline);
    j["linefeed"] = qint64(linefeed);
    j["x"] = qint64(x);
    j["y"] = qint64(y);
    j["barcodeType"] = barcodeType.toStdString();
    return j;
}
