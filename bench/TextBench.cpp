// Lookups per second in a string table of the size the game loads, and property reads per second
// from a bucket the size of a rule record.
#include "Foundation/PropertyBucket.h"
#include "Foundation/StringTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {
// Times reads from a string table and a property bucket, both for keys that exist and for one that
// doesn't. The string table is built once per process and shared by its two benchmarks, while each
// bucket benchmark makes its own record. Building happens before the timed loops, and fixed
// shuffle seeds repeat the same read order from run to run.
constexpr int kTables = 60;
constexpr int kStringsPerTable = 150;
constexpr int kRecordProperties = 80;

using Key = std::pair<std::string, std::string>;

// A string table of 9,000 texts parsed from text, and its keys in a shuffled order.
StringTable& Table(std::vector<Key>& keys) {
    static StringTable table;
    static std::vector<Key> allKeys;
    // The empty key list marks the first call; later calls skip the parsing and only copy the
    // keys.
    if (allKeys.empty()) {
        std::string text;
        for (int t = 0; t < kTables; ++t) {
            std::string tableName = "ScreenTexts" + std::to_string(t);
            text += "[TABLEALIAS " + tableName + "]\n";
            for (int s = 0; s < kStringsPerTable; ++s) {
                std::string name = "Label_" + std::to_string(s);
                // The doubled backslash puts a literal backslash and n into the text, and the real
                // line break after it ends the entry.
                text += "[" + name + "]\nThe text of " + name + " on the screen    " + tableName + "\\n\n";
                allKeys.emplace_back(tableName, name);
            }
        }
        table.Parse(text.data(), static_cast<uint32_t>(text.size()));
        std::shuffle(allKeys.begin(), allKeys.end(), std::mt19937(7));
    }
    keys = allKeys;
    return table;
}

void StringTableLookup(benchmark::State& state) {
    std::vector<Key> keys;
    StringTable& table = Table(keys);
    size_t i = 0;
    for (auto _ : state) {
        const Key& key = keys[i];
        benchmark::DoNotOptimize(table.GetString(key.first.c_str(), key.second.c_str(), false, true));
        // Wraps by comparison, which spares the timed loop a division: after index 8999 comes 0.
        i = i + 1 == keys.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void StringTableMiss(benchmark::State& state) {
    std::vector<Key> keys;
    StringTable& table = Table(keys);
    for (auto _ : state) {
        // The table name exists (0 to 59 are made) but the label doesn't, so the miss is on the
        // label.
        benchmark::DoNotOptimize(table.GetString("ScreenTexts7", "NoSuchLabel", true, false));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

CPropertyBucket MakeRecord(std::vector<std::string>& names) {
    CPropertyBucket bucket;
    for (int p = 0; p < kRecordProperties; ++p) {
        // 7919 shares no factor with 1000, so the 80 names are distinct, and they come out of
        // order: p = 1 gives Property919, p = 2 gives Property838.
        std::string name = "Property" + std::to_string(p * 7919 % 1000);
        bucket.AddProperty(name, std::to_string(p * 13));
        names.push_back(name);
    }
    std::shuffle(names.begin(), names.end(), std::mt19937(11));
    return bucket;
}

void PropertyBucketGetInt(benchmark::State& state) {
    std::vector<std::string> names;
    CPropertyBucket bucket = MakeRecord(names);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bucket.GetInt(names[i], -1));
        i = i + 1 == names.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void PropertyBucketGetString(benchmark::State& state) {
    std::vector<std::string> names;
    CPropertyBucket bucket = MakeRecord(names);
    std::vector<const char*> literals;
    for (const std::string& name : names) {
        // These pointers lead into the strings of names, which must stay unchanged while the loop
        // runs.
        literals.push_back(name.c_str());
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bucket.GetString(literals[i], ""));
        i = i + 1 == literals.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void PropertyBucketAbsent(benchmark::State& state) {
    std::vector<std::string> names;
    CPropertyBucket bucket = MakeRecord(names);
    for (auto _ : state) {
        benchmark::DoNotOptimize(bucket.GetFloat("Missing", 1.0f));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
} // namespace

BENCHMARK(StringTableLookup);
BENCHMARK(StringTableMiss);
BENCHMARK(PropertyBucketGetInt);
BENCHMARK(PropertyBucketGetString);
BENCHMARK(PropertyBucketAbsent);
