#pragma once
// The SMC user client: one call exchanges an 80-byte record (SmcKeyData.h), answered from a key table.

#include "Platform/Smc/SmcKeyTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace rumo::sys {

class SmcConnection {
public:
    explicit SmcConnection(std::shared_ptr<const SmcKeyTable> keys);

    // Shaped like the struct-method call of the user client: `selector` must be smc::selector and both
    // sizes smc::recordSize, else smc::callBadArgument. A failed command is a success of the call with a
    // non-zero result byte, as the controller reports it.
    int callStructMethod(std::uint32_t selector, const void* input, std::size_t inputSize, void* output,
                         std::size_t* outputSize) const;

private:
    std::shared_ptr<const SmcKeyTable> keys_;
};

} // namespace rumo::sys
