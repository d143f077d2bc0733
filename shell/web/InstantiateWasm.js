// SPDX-License-Identifier: MIT
// Compiles the module from the bytes inlined in the page: emscripten would first fetch() its
// data: address, which a strict server's policy (no connect-src) refuses, logging the refusal.
Module["instantiateWasm"] = function (imports, receiveInstance) {
    WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports).then(function (result) {
        receiveInstance(result.instance);
    }, readyPromiseReject);
    return {};
};
