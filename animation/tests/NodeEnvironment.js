// SPDX-License-Identifier: MIT
// Hands SKEINWELL_KERNELS from node's environment to the test program's, which emscripten starts
// with values of its own, so that ctest can choose the kernel family under node too.
Module['preRun'] = (Module['preRun'] || []).concat(function () {
    if (typeof process == 'object' && process.env.SKEINWELL_KERNELS !== undefined) {
        ENV['SKEINWELL_KERNELS'] = process.env.SKEINWELL_KERNELS;
    }
});
