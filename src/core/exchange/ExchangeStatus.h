#pragma once

namespace kq {

// Outcome of an export or import step. Refused: the input itself is unacceptable (an
// incomplete project, a bad or foreign package, a file that exists); Failed: a file or
// database error on this machine.
enum class ExchangeStatus { Ok, Refused, Failed };

} // namespace kq
