// What the catalogue benchmarks share: opening a catalogue on the headless
// backend and leaving it at once, and the floor to compare it with.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "catalog/listing.h"
#include "catalog/sortorders.h"
#include "console/platform/console.h"
#include "console/platform/headless.h"
#include "support/screen.h"

// Each iteration runs open() (a catalogue's entry) with Esc scripted, so
// that it builds, draws its listing and leaves.
inline void timeCatalogueOpen(benchmark::State& state,
                              const std::function<void(const CatalogContext&)>& open) {
    BenchScreen screen;
    HeadlessBackend& hb = screen.hb;
    resetMouse(screen.con);
    for (auto _ : state) {
        hb.key(kKeyEsc);
        try {
            open(screen.ctx());
        } catch (const ScriptExhausted&) {
            state.SkipWithError("catalogue did not leave");
            break;
        }
    }
}

// Each iteration reads the file in one piece, copies each record's first
// `copied` bytes and its own number into a listing entry and sorts the
// entries by order: what building a listing cannot go below. alsoEachPass,
// when given, runs first in every iteration (other files the build reads).
inline void timeReadWholeAndSort(benchmark::State& state, const char* file, int recLen, int numAt,
                                 int copied, const SortOrderTable& sorts, int order,
                                 const std::function<void()>& alsoEachPass = {}) {
    BenchScreen screen;
    for (auto _ : state) {
        if (alsoEachPass) alsoEachPass();
        const int32_t size = fileSize(screen.files, file);
        std::vector<uint8_t> data(static_cast<size_t>(size));
        int h = openFile(screen.files, file);
        readRecord(screen.files, h, data.data(), 1, size);
        closeFile(screen.files, h);
        Listing l;
        const int32_t n = size / recLen;
        l.bytes.assign(size_t(n) * kListingEntryLen, 0);
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t* r = data.data() + size_t(i) * size_t(recLen);
            uint8_t* e = l.bytes.data() + size_t(i) * kListingEntryLen;
            std::memcpy(e, r, size_t(copied));
            std::memcpy(e + kListingNumAt, r + numAt, 4);
        }
        sortListing(l, sorts, order);
        benchmark::DoNotOptimize(l.bytes.data());
    }
}
