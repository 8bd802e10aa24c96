/*
 * Four entry points pick a builder and a character type and hand the input to one template, which
 * runs the parser over the whole range and returns what the builder collected. DocBuilder yields
 * an RtfDocument and PlainBuilder a UTF-16 string.
 */
#include "RtfReader.h"

#include "RtfBuilders.h"
#include "RtfParser.h"
#include "RtfParserWords.h"

namespace hl {

namespace {

using rtf::DocBuilder;
using rtf::Parser;
using rtf::PlainBuilder;

template <class Builder, class Ch> auto Read(const Ch* data, std::size_t size, RtfReadStatus* status) {
    RtfReadStatus local;
    // The builder is given the input length when it is made.
    Builder builder(size);
    Parser<Ch, Builder> parser(data, data + size, builder);
    // The parser fills a local status, so a null status pointer costs nothing; the caller's status
    // is written once, after the run.
    parser.Run(local);
    if (status)
        *status = local;
    return builder.Take();
}

// Bytes are compared as unsigned values, so they are read through unsigned char.
const unsigned char* Bytes(std::string_view rtf) {
    return reinterpret_cast<const unsigned char*>(rtf.data());
}

} // namespace

RtfDocument ReadRtf(std::string_view rtf, RtfReadStatus* status) {
    return Read<DocBuilder>(Bytes(rtf), rtf.size(), status);
}

RtfDocument ReadRtf(std::u16string_view rtf, RtfReadStatus* status) {
    return Read<DocBuilder>(rtf.data(), rtf.size(), status);
}

std::u16string RtfToPlain(std::string_view rtf, RtfReadStatus* status) {
    return Read<PlainBuilder>(Bytes(rtf), rtf.size(), status);
}

std::u16string RtfToPlain(std::u16string_view rtf, RtfReadStatus* status) {
    return Read<PlainBuilder>(rtf.data(), rtf.size(), status);
}

} // namespace hl
