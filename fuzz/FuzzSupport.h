#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace kq::fuzz {

// A QCoreApplication for the whole run (Qt's SQL driver and codecs need one).
void ensureApp();

// Writes the input to a file named `name` in a private folder of this process, replacing
// what an earlier input left there; returns its path. The readers under test take paths.
QString inputFile(const uint8_t* data, size_t size, const QString& name);

// The private folder of this process.
QString scratchDir();

} // namespace kq::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
