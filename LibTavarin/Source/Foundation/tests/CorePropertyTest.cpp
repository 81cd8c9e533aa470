// Tagged property values and holders with inherited properties.
#include "Foundation/CorePropertyHolder.h"
#include "Foundation/CorePropertyValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A counted object whose count the tests read.
class Counted : public CoreRefCounted<ICoreUnknown> {
public:
    bool QueryInterface(const CoreGuid& iid, void** out) override {
        return AnswerInterface(iid, IID_ICoreUnknown, out);
    }
};

constexpr CoreGuid kGuidA = CoreGuid::FromString("00000001-0002-0003-0405-060708090A0B");
constexpr CoreGuid kGuidB = CoreGuid::FromString("FFFFFFFF-0002-0003-0405-060708090A0B");

// The numbers 2 to 12 are the type codes the setters must leave behind. They are written out here,
// so a renumbering of the codes fails this test.
TEST(CorePropertyValue, ScalarSettersStoreTheirCodes) {
    struct Case {
        std::function<void(CCorePropertyValue&)> set;
        uint32_t type;
        int64_t asInt64;
    } cases[] = {
        {[](CCorePropertyValue& v) { v.SetByte(200); }, 2, 200},
        {[](CCorePropertyValue& v) { v.SetUChar(201); }, 3, 201},
        {[](CCorePropertyValue& v) { v.SetChar(-3); }, 4, -3},
        {[](CCorePropertyValue& v) { v.SetUShort(60000); }, 5, 60000},
        {[](CCorePropertyValue& v) { v.SetShort(-300); }, 6, -300},
        {[](CCorePropertyValue& v) { v.SetUInt(4000000000u); }, 7, 4000000000},
        {[](CCorePropertyValue& v) { v.SetInt(-70000); }, 8, -70000},
        {[](CCorePropertyValue& v) { v.SetUInt64(1ull << 40); }, 9, 1ll << 40},
        {[](CCorePropertyValue& v) { v.SetInt64(-(1ll << 40)); }, 10, -(1ll << 40)},
    };
    for (const Case& c : cases) {
        CCorePropertyValue value;
        // Each setter has to replace a value of another type. A string counts its characters, 8
        // here, so the count of 1 below also shows that nothing of the string is left.
        value.SetString("replaced");
        c.set(value);
        EXPECT_EQ(value.GetType(), c.type);
        EXPECT_EQ(value.GetCount(), 1u);
        EXPECT_FALSE(value.IsArray());
        int64_t read = 0;
        // The scalar is read with the width and sign that belong to its code and only then
        // widened, so -3 stays -3 and 200 stays 200. Code 9 is unsigned but shares the signed
        // 64-bit read, which is exact for 1 << 40.
        switch (c.type) {
        case 2:
        case 3:
            read = value.GetScalar<uint8_t>();
            break;
        case 4:
            read = value.GetScalar<int8_t>();
            break;
        case 5:
            read = value.GetScalar<uint16_t>();
            break;
        case 6:
            read = value.GetScalar<int16_t>();
            break;
        case 7:
            read = value.GetScalar<uint32_t>();
            break;
        case 8:
            read = value.GetScalar<int32_t>();
            break;
        default:
            read = value.GetScalar<int64_t>();
            break;
        }
        EXPECT_EQ(read, c.asInt64) << "code " << c.type;
    }
    // The real types are checked apart from the table, whose int64_t column would drop their
    // fractions. 1.5 and -2.25 are exact in binary, so plain equality holds.
    CCorePropertyValue real;
    real.SetFloat(1.5f);
    EXPECT_EQ(real.GetType(), 11u);
    EXPECT_EQ(real.GetScalar<float>(), 1.5f);
    real.SetDouble(-2.25);
    EXPECT_EQ(real.GetType(), 12u);
    EXPECT_EQ(real.GetScalar<double>(), -2.25);
}

TEST(CorePropertyValue, ArraysOfOneAreScalarsAndEmptyArraysAreEmpty) {
    const uint32_t three[] = {10, 20, 30};
    CCorePropertyValue value;
    // A count of 1 is stored as a scalar, which is why GetScalar may be used on it. The type code
    // is 7 for scalar and array alike, so only IsArray tells them apart.
    value.SetUIntArray(three, 1);
    EXPECT_EQ(value.GetType(), 7u);
    EXPECT_FALSE(value.IsArray());
    EXPECT_EQ(value.GetCount(), 1u);
    EXPECT_EQ(value.GetScalar<uint32_t>(), 10u);

    value.SetUIntArray(three, 3);
    EXPECT_EQ(value.GetType(), 7u);
    EXPECT_TRUE(value.IsArray());
    EXPECT_EQ(value.GetCount(), 3u);
    EXPECT_EQ(static_cast<const uint32_t*>(value.GetData())[2], 30u);

    value.SetUIntArray(three, 0);
    EXPECT_EQ(value.GetType(), 0u);
    EXPECT_EQ(value.GetCount(), 0u);
    // The array is put back first, so that the null pointer with a count of 5 has something to
    // clear.
    value.SetUIntArray(three, 3);
    value.SetDoubleArray(nullptr, 5);
    EXPECT_EQ(value.GetType(), 0u);

    // The identifier array setter keeps the previous value for a count of 0 and clears for null.
    const CoreGuid guids[] = {kGuidA, kGuidB};
    value.SetGuid(kGuidB);
    value.SetGuidArray(guids, 0);
    EXPECT_EQ(value.GetType(), 13u);
    EXPECT_EQ(*static_cast<const CoreGuid*>(value.GetData()), kGuidB);
    value.SetGuidArray(guids, 2);
    EXPECT_TRUE(value.IsArray());
    EXPECT_EQ(static_cast<const CoreGuid*>(value.GetData())[1], kGuidB);
    value.SetGuidArray(nullptr, 2);
    EXPECT_EQ(value.GetType(), 0u);
}

TEST(CorePropertyValue, CopiesOwnTheirStorage) {
    CCorePropertyValue text("Farm");
    CCorePropertyValue copy(text);
    // The source changes after the copy was made; a copy that shared its storage would now read
    // "Mine".
    text.SetString("Mine");
    std::string out;
    ASSERT_TRUE(copy.GetString(out));
    EXPECT_EQ(out, "Farm");
    // The count of a string is its length without the terminator.
    EXPECT_EQ(copy.GetCount(), 4u);
    EXPECT_FALSE(CCorePropertyValue().GetString(out));

    const char bytes[] = {1, 2, 3, 4, 5};
    const double reals[] = {0.5, 1.5, 2.5};
    CCorePropertyValue buffer, array, guid;
    buffer.SetBuffer(bytes, 5);
    array.SetDoubleArray(reals, 3);
    guid.SetGuid(kGuidA);
    for (CCorePropertyValue* original : {&buffer, &array, &guid}) {
        CCorePropertyValue duplicate;
        // This goes through assignment to an empty value, while the copies further down go through
        // the copy constructor; both have to duplicate the storage.
        duplicate = *original;
        EXPECT_EQ(duplicate.GetType(), original->GetType());
        EXPECT_EQ(duplicate.GetCount(), original->GetCount());
        EXPECT_NE(duplicate.GetData(), original->GetData()) << "a copy, not a shared pointer";
    }
    CCorePropertyValue arrayCopy(array);
    EXPECT_EQ(static_cast<const double*>(arrayCopy.GetData())[2], 2.5);
    CCorePropertyValue bufferCopy(buffer);
    EXPECT_EQ(std::memcmp(bufferCopy.GetData(), bytes, 5), 0);
    // An assignment that cleared its target before reading the source would lose the five bytes
    // here.
    bufferCopy = bufferCopy;
    EXPECT_EQ(bufferCopy.GetCount(), 5u) << "assigning a value to itself keeps it";
}

// The count is followed step by step: object itself holds 1, and every stored non-null pointer
// adds 1, whether it stands alone or in an array.
TEST(CorePropertyValue, InterfacesAreSharedWithOneReferencePerValue) {
    CoreRef<Counted> object(new Counted());
    {
        CCorePropertyValue value;
        value.SetInterface(object.Get());
        EXPECT_EQ(object->GetRefCount(), 2);
        CCorePropertyValue copy(value);
        EXPECT_EQ(object->GetRefCount(), 3);
        EXPECT_EQ(copy.GetInterface(), object.Get());
        copy.Clear();
        EXPECT_EQ(object->GetRefCount(), 2);

        // The null in the middle is allowed and takes no reference: the array adds 2, from 2 to 4,
        // and its copy adds 2 more, to 6.
        ICoreUnknown* many[] = {object.Get(), nullptr, object.Get()};
        CCorePropertyValue array;
        array.SetInterfaceArray(many, 3);
        EXPECT_EQ(object->GetRefCount(), 4);
        CCorePropertyValue arrayCopy(array);
        EXPECT_EQ(object->GetRefCount(), 6);
        EXPECT_TRUE(arrayCopy.IsArray());
        EXPECT_EQ(arrayCopy.GetType(), 14u);
    }
    // The scope's end gave back five references, 1 from value and 2 from each array; copy had
    // returned its own in Clear.
    EXPECT_EQ(object->GetRefCount(), 1) << "every value gave its references back";
}

class CorePropertyHolderTest : public ::testing::Test {
protected:
    static CCorePropertyValue Int(int32_t v) {
        CCorePropertyValue value;
        value.SetInt(v);
        return value;
    }
    // Gives -1 both for a property nobody answers and for one that is not an int, so the tests
    // must not store -1 as a real value.
    static int32_t IntOf(ICorePropertyHolder* holder, const char* name) {
        CCorePropertyValue value;
        holder->GetProperty(value, name);
        return value.GetType() == CCorePropertyValue::kInt ? value.GetScalar<int32_t>() : -1;
    }

    CoreRef<CCorePropertyHolder> m_definition{new CCorePropertyHolder()};
    CoreRef<CCorePropertyHolder> m_built{new CCorePropertyHolder()};
};

TEST_F(CorePropertyHolderTest, ParentAnswersUntilTheChildOverrides) {
    m_definition->SetProperty("Cost", Int(120));
    m_definition->SetProperty("Maintenance", Int(2));
    m_built->SetParent(m_definition.Get());

    // HasProperty asks the parents too, while HasOwnProperty and GetPropertyCount look at the
    // holder alone. Reading an inherited value does not copy it into the child.
    EXPECT_TRUE(m_built->HasProperty("Cost"));
    EXPECT_FALSE(m_built->HasOwnProperty("Cost"));
    EXPECT_EQ(IntOf(m_built.Get(), "Cost"), 120);
    EXPECT_EQ(m_built->GetPropertyCount(), 0u);

    // Taking a reference to the entry makes it the holder's own, cut loose from the parent.
    CCorePropertyValue& cost = m_built->GetPropertyRef("Cost");
    EXPECT_EQ(cost.GetScalar<int32_t>(), 120);
    EXPECT_TRUE(m_built->HasOwnProperty("Cost"));
    // Both parent values change after Cost became the child's own: Cost stays at 120, while
    // Maintenance, still inherited, follows to 3.
    m_definition->SetProperty("Cost", Int(999));
    m_definition->SetProperty("Maintenance", Int(3));
    EXPECT_EQ(IntOf(m_built.Get(), "Cost"), 120);
    EXPECT_EQ(IntOf(m_built.Get(), "Maintenance"), 3) << "what is not overridden still shows through";

    // An own value of 0 is an override like any other and hides the parent's 3. Removing it takes
    // away only the child's entry, so the 3 shows again.
    m_built->SetProperty("Maintenance", Int(0));
    EXPECT_EQ(IntOf(m_built.Get(), "Maintenance"), 0);
    m_built->RemoveProperty("Maintenance");
    EXPECT_EQ(IntOf(m_built.Get(), "Maintenance"), 3);

    CCorePropertyValue missing;
    // Filled beforehand to show that GetProperty empties its output when no holder in the chain
    // answers, rather than leaving the old value in it.
    missing.SetInt(5);
    m_built->GetProperty(missing, "Nothing");
    EXPECT_EQ(missing.GetType(), 0u);
    EXPECT_EQ(m_built->GetPropertyRef("Nothing").GetType(), 0u) << "without any answer the own entry starts empty";
}

TEST_F(CorePropertyHolderTest, LookupsWalkTheWholeChainAndStopOnALoop) {
    CoreRef<CCorePropertyHolder> top(new CCorePropertyHolder());
    top->SetProperty("Tier", Int(3));
    m_definition->SetParent(top.Get());
    m_built->SetParent(m_definition.Get());
    EXPECT_TRUE(m_built->HasProperty("Tier"));
    EXPECT_EQ(IntOf(m_built.Get(), "Tier"), 3);

    // top -> definition -> top never comes back to the built object's own parent first.
    top->SetParent(m_definition.Get());
    CoreRef<CCorePropertyHolder> outer(new CCorePropertyHolder());
    // The walk is outer, built, definition, top and then definition again. The loop does not
    // contain the holder the lookup starts from, so a check against the starting holder alone
    // would never end it. "Tier" is found in top before the loop closes.
    outer->SetParent(m_built.Get());
    EXPECT_FALSE(outer->HasProperty("Absent"));
    EXPECT_EQ(IntOf(outer.Get(), "Absent"), -1);
    EXPECT_EQ(IntOf(outer.Get(), "Tier"), 3);
    top->SetParent(nullptr); // break the loop so the holders can go
}

TEST_F(CorePropertyHolderTest, ParentsAreCountedHolders) {
    EXPECT_EQ(m_definition->GetRefCount(), 1);
    m_built->SetParent(m_definition.Get());
    EXPECT_EQ(m_definition->GetRefCount(), 2);
    // GetParent returns a pointer that already carries a reference for the caller. Adopt takes
    // that one over without adding another, so the count goes from 2 to 3 and Reset brings it back
    // to 2.
    auto parent = CoreRef<ICorePropertyHolder>::Adopt(m_built->GetParent());
    EXPECT_EQ(parent.Get(), static_cast<ICorePropertyHolder*>(m_definition.Get()));
    EXPECT_EQ(m_definition->GetRefCount(), 3) << "the getter adds a reference for the caller";
    parent.Reset();
    m_built->SetParent(nullptr);
    EXPECT_EQ(m_definition->GetRefCount(), 1);
    EXPECT_EQ(m_built->GetParent(), nullptr);

    void* out = nullptr;
    ASSERT_TRUE(m_built->QueryInterface(IID_ICorePropertyHolder, &out));
    EXPECT_EQ(out, static_cast<ICorePropertyHolder*>(m_built.Get()));
    // QueryInterface hands out a counted reference as well. It is released through the interface
    // type it was asked for, since a void pointer has no Release.
    static_cast<ICorePropertyHolder*>(out)->Release();
}

TEST_F(CorePropertyHolderTest, CopiesTakeOwnPropertiesOnly) {
    CoreRef<CCorePropertyHolder> top(new CCorePropertyHolder());
    top->SetProperty("Inherited", Int(1));
    m_definition->SetParent(top.Get());
    m_definition->SetProperty("b", Int(2));
    // Names that differ only in case are separate properties: "b" and "B" both survive the copy.
    m_definition->SetProperty("B", Int(3));
    m_definition->SetProperty("A", CCorePropertyValue("text"));

    // The target gets a property and a parent of its own first, so that the checks below can show
    // CopyAllFrom drops both before or while it takes over the source's entries.
    m_built->SetProperty("Old", Int(9));
    m_built->SetParent(top.Get());
    EXPECT_TRUE(m_built->CopyAllFrom(m_definition.Get()));
    EXPECT_EQ(m_built->GetParent(), nullptr) << "the copy has no parent even though the source has one";
    EXPECT_FALSE(m_built->HasProperty("Old"));
    EXPECT_FALSE(m_built->HasProperty("Inherited"));

    std::vector<std::string> names;
    // ForEach passes its last argument back to the callback as list. The lambda captures nothing
    // and reaches the vector only through that pointer.
    m_built->ForEach([](const std::string& name, const CCorePropertyValue&,
                        void* list) { static_cast<std::vector<std::string>*>(list)->push_back(name); },
                     &names);
    // The codes are 'A' 65, 'B' 66 and 'b' 98, so capitals come before small letters whatever
    // order the names were set in.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "b"})) << "byte order of the names";

    CoreRef<CCorePropertyHolder> other(new CCorePropertyHolder());
    // Copying one property uses the full lookup, unlike CopyAllFrom, and stores the inherited
    // value as the target's own.
    EXPECT_TRUE(other->CopyPropertyFrom("Inherited", m_definition.Get())) << "the source's parent answers";
    EXPECT_TRUE(other->HasOwnProperty("Inherited"));
    EXPECT_FALSE(other->CopyPropertyFrom("Missing", m_definition.Get()));
    // The failed copy of "Missing" left no empty entry behind, so only "Inherited" is counted.
    EXPECT_EQ(other->GetPropertyCount(), 1u);
}

} // namespace
