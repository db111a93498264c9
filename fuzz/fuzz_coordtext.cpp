// Coordinate texts as typed or read from a sheet cell: parsed or refused, never wrapped.
#include "FuzzSupport.h"
#include "core/geometry/CoordText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString packed;
    QString error;
    if (kq::ParseCoordText(text, &packed, &error)) {
        // What is accepted is a plain decimal whose whole degrees fit the globe.
        double value = 0;
        if (!kq::parseDecimalText(packed, &value) || value < 0 || value >= 181)
            std::abort();
    } else if (error.isEmpty()) {
        std::abort();
    }
    return 0;
}
