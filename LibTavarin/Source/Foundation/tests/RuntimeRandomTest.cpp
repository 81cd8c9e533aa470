// The runtime generator, its per-thread streams and the helpers that draw from it.
#include "Foundation/Helpers.h"
#include "Foundation/RuntimeRandom.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <set>
#include <thread>
#include <vector>

TEST(RuntimeRandom, SequenceFromSeedOne) {
    RuntimeRandom local(1);
    EXPECT_EQ(local.Next(), 41);
    EXPECT_EQ(local.Next(), 18467);
    EXPECT_EQ(local.Next(), 6334);

    SeedRuntimeRandom(1);
    EXPECT_EQ(GetRandomStreamState(RandomStream::Main), 1u);
    EXPECT_EQ(RuntimeRand(), 41);
    EXPECT_EQ(RuntimeRand(), 18467);
}

TEST(RuntimeRandom, ValuesStayWithinFifteenBits) {
    RuntimeRandom local(0xFFFFFFFFu);
    for (int i = 0; i < 100000; ++i) {
        int32_t v = local.Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, kRuntimeRandMax);
    }
}

TEST(RuntimeRandom, EachThreadDrawsFromItsOwnStream) {
    const uint32_t seed = 12345;
    auto drawOn = [](RandomStream stream, int count) {
        std::vector<int32_t> values;
        std::thread worker([&] {
            SelectRandomStream(stream);
            for (int i = 0; i < count; ++i) {
                values.push_back(RuntimeRand());
            }
        });
        worker.join();
        return values;
    };

    SeedRuntimeRandom(seed);
    std::vector<int32_t> planner = drawOn(RandomStream::Planner, 50);
    std::vector<int32_t> culture = drawOn(RandomStream::Culture, 50);
    // The workers' draws leave the main stream where the seed put it.
    RuntimeRandom expectedMain(seed);
    EXPECT_EQ(RuntimeRand(), expectedMain.Next());

    SeedRuntimeRandom(seed);
    EXPECT_EQ(drawOn(RandomStream::Planner, 50), planner);
    EXPECT_EQ(drawOn(RandomStream::Culture, 50), culture);
    EXPECT_NE(planner, culture);
}

// A draw whose place in its stream depends on which thread runs first is named in the log: a thread
// that chose no stream, or the program's first thread drawing from the main stream while another
// thread has it. Such a draw is still made from the main stream. A worker on its own stream, and
// the first thread once the borrower has ended, draw without a word.
TEST(RuntimeRandom, ADrawWhoseOrderDependsOnTheThreadsPaceIsLogged) {
    struct Case {
        const char* what;
        std::function<void()> draw;
        const char* logged;
    };
    const Case cases[] = {
        {"a thread that chose no stream", [] { std::thread([] { RuntimeRand(); }).join(); }, "chose no random stream"},
        {"the main stream drawn while another thread has it",
         [] {
             std::atomic<int32_t> step{0};
             std::thread borrower([&] {
                 SelectRandomStream(RandomStream::Main);
                 RuntimeRand();
                 step = 1;
                 while (step.load() != 2) {
                     std::this_thread::yield();
                 }
             });
             while (step.load() != 1) {
                 std::this_thread::yield();
             }
             RuntimeRand();
             step = 2;
             borrower.join();
         },
         "while another thread draws from it"},
        {"a worker on its own stream",
         [] {
             std::thread([] {
                 SelectRandomStream(RandomStream::Planner);
                 RuntimeRand();
             }).join();
         },
         nullptr},
        {"the main stream after its borrower ended",
         [] {
             std::thread([] {
                 SelectRandomStream(RandomStream::Main);
                 RuntimeRand();
             }).join();
             RuntimeRand();
         },
         nullptr},
    };
    for (const Case& c : cases) {
        LogCapture log;
        SeedRuntimeRandom(5);
        c.draw();
        const std::string text = log.Text();
        if (c.logged != nullptr) {
            EXPECT_NE(text.find(c.logged), std::string::npos) << c.what << ": " << text;
        } else {
            EXPECT_EQ(text.find("Random draw"), std::string::npos) << c.what << ": " << text;
        }
    }
    // Made all the same, from the main stream.
    SeedRuntimeRandom(9);
    int32_t fromNewThread = 0;
    std::thread([&] { fromNewThread = RuntimeRand(); }).join();
    EXPECT_EQ(fromNewThread, RuntimeRandom(9).Next());
}

TEST(RuntimeRandom, ScopedStreamRestoresTheSelection) {
    SelectRandomStream(RandomStream::Main);
    {
        ScopedRandomStream scope(RandomStream::Culture);
        EXPECT_EQ(GetSelectedRandomStream(), RandomStream::Culture);
    }
    EXPECT_EQ(GetSelectedRandomStream(), RandomStream::Main);
}

TEST(RuntimeRandom, IntBetweenCoversItsRange) {
    struct Case {
        int32_t a, b, low, high;
    };
    // Equal bounds widen to a + 1; reversed bounds are ordered.
    const Case cases[] = {{5, 5, 5, 6}, {7, 3, 3, 7}, {-2, 2, -2, 2}, {0, 0, 0, 1}};
    SeedRuntimeRandom(777);
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        for (int i = 0; i < 2000; ++i) {
            int32_t v = RandomIntBetween(c.a, c.b);
            ASSERT_GE(v, c.low) << c.a << "," << c.b;
            ASSERT_LE(v, c.high) << c.a << "," << c.b;
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.high - c.low + 1)) << c.a << "," << c.b;
    }
    // The draw is the runtime generator's: seed 1 gives 41 first.
    SeedRuntimeRandom(1);
    EXPECT_EQ(RandomIntBetween(0, 9), 1);
    // The widest range does not overflow.
    int32_t v = RandomIntBetween(INT32_MIN, INT32_MAX);
    EXPECT_GE(v, INT32_MIN);
}

TEST(RuntimeRandom, FloatBetweenGivesWholeNumbersNeverAboveTheTop) {
    SeedRuntimeRandom(99);
    std::set<float> seen;
    for (int i = 0; i < 2000; ++i) {
        float v = RandomFloatBetween(1.5f, 3.5f);
        ASSERT_TRUE(std::floor(v) == v || v == 3.5f) << v;
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 3.5f);
        seen.insert(v);
    }
    // 1 to 4 are drawn; 4 is above the top and gives the top itself.
    EXPECT_EQ(seen, (std::set<float>{1.0f, 2.0f, 3.0f, 3.5f}));
    for (int i = 0; i < 200; ++i) {
        float v = RandomFloatBetween(2.0f, 2.0f); // widened to 2..3, capped at 2
        ASSERT_EQ(v, 2.0f);
    }
}
