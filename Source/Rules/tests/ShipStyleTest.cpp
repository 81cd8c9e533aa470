/*
 * Checks ship styles: named sets of ship templates, one name per slot, together with a prefix and
 * a few flags. Styles are filled from property buckets or XML files and filed in the galaxy's
 * list, and their slots are resolved from stored names to template objects. A name outlives a
 * failed lookup, so a style may be read before its templates and resolved later. The saved image
 * and the written XML file both store the names, and the tests read them back to compare slots,
 * flags and the handling of images with fewer or more slots.
 */
#include "Rules/ShipStyle.h"

#include "Foundation/MemBuffer.h"
#include "Foundation/MemPools.h"
#include "Foundation/XmlParse.h"
#include "Foundation/XmlWriter.h"
#include "TestSupport/ShipRulesTestSupport.h"
#include "Rules/ShipTypes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ShipStyleFixture : public ShipRulesFixture {
protected:
    // A template filed in the galaxy under the name, with the model.
    classShipTypes* AddTemplate(const char* name, const char* model) {
        auto* shipTemplate = new classShipTypes();
        shipTemplate->name = name;
        shipTemplate->model = model;
        galaxy->AddShipTemplate(shipTemplate);
        return shipTemplate;
    }

    // The document dies when this helper returns, so the styles must not keep pointers into it. A
    // failed ASSERT leaves just this helper, and the calling test goes on.
    void ReadStyles(const std::string& xml) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(xml.c_str()));
        ReadShipStyleFile(document);
    }

    // Save puts a length word of 4 bytes in front. It is cut off here because Load expects the
    // body that follows it.
    static std::vector<uint8_t> Image(const CShipStyle& style) {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        style.Save(buffer);
        return std::vector<uint8_t>(buffer.GetDataPointer() + 4, buffer.GetDataPointer() + buffer.GetPosition());
    }

    // An image of the saved layout with the given template names.
    static std::vector<uint8_t> ImageWithNames(const std::vector<std::string>& names) {
        MemBuffer buffer(&GetMemPool(MemPool::UIGame));
        buffer.WriteValue<int32_t>(4);
        buffer.WriteString("Old Style");
        buffer.WriteString("Old");
        buffer.WriteString("OS");
        buffer.WriteValue(static_cast<uint32_t>(names.size()));
        for (const std::string& name : names) {
            buffer.WriteString(name);
        }
        buffer.WriteValue<uint8_t>(1);
        return std::vector<uint8_t>(buffer.GetDataPointer(), buffer.GetDataPointer() + buffer.GetPosition());
    }
};

} // namespace

TEST_F(ShipStyleFixture, SlotPropertyNamesNumberEachRole) {
    // A role's value is its first slot, and the number in the name counts from 1. AIFrigate2 is
    // slot 3, so Frigate starts at 2; AIFighter3 is slot 8, so Fighter starts at 6. Slot 25 is the
    // last one, and 26 gives an empty name.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "AIColonyShip1"},    {3, "AIFrigate2"}, {8, "AIFighter3"}, {18, "AITransport1"},
        {22, "AIHeavyFighter3"}, {25, "AISpore1"},  {26, ""}};
    for (const auto& [slot, name] : cases) {
        EXPECT_EQ(CShipStyle::SlotPropertyName(slot), name) << slot;
    }
}

TEST_F(ShipStyleFixture, AStyleFileFillsTheGalaxyListAndSkipsNoParse) {
    // The template is filed before the file is read, so the slot is already linked when reading
    // ends and no later ResolveTemplates is needed.
    classShipTypes* frigate = AddTemplate("FrigateTemplate2_t", "Frigate");
    // The third entry shows that the element's own name does not matter. A skipped entry uses up
    // no index, so Second gets 1.
    ReadStyles(R"(<XR2ShipStyles>
        <ShipStyle Name="First"><Name>Ignored</Name><DisplayName>First Ones</DisplayName><Prefix>FO</Prefix>
            <AIFrigate2>FrigateTemplate2_t</AIFrigate2><ModuleStyle>1</ModuleStyle><Hidden>1</Hidden></ShipStyle>
        <ShipStyle Name="Skipped" NoParse="1"><Prefix>SK</Prefix></ShipStyle>
        <Anything Name="Second"><Prefix>SE</Prefix><Hidden>2</Hidden></Anything>
    </XR2ShipStyles>)");
    ASSERT_EQ(galaxy->shipStyles.size(), 2u);
    CShipStyle* first = galaxy->shipStyles[0];
    EXPECT_EQ(first->GetName(), "First") << "the attribute comes first and wins";
    EXPECT_EQ(first->GetDisplayName(), "First Ones");
    EXPECT_EQ(first->GetPrefix(), "FO");
    EXPECT_TRUE(first->IsHidden());
    EXPECT_EQ(first->GetModuleStyle(), 1);
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_EQ(first->GetTemplate(ShipRole::Frigate, 1), frigate);
    EXPECT_EQ(galaxy->shipStyles[1]->GetName(), "Second");
    EXPECT_FALSE(galaxy->shipStyles[1]->IsHidden()) << "only 1 means hidden";
    EXPECT_EQ(galaxy->shipStyles[1]->GetIndex(), 1);
}

TEST_F(ShipStyleFixture, AStyleWithoutPrefixIsReportedAndKept) {
    // A prefix may be absent, at the price of a log line; a name may not, as styles are filed and
    // found by it.
    ReadStyles(R"(<XR2ShipStyles><ShipStyle Name="Bare"/><ShipStyle><Prefix>NN</Prefix></ShipStyle></XR2ShipStyles>)");
    ASSERT_EQ(galaxy->shipStyles.size(), 1u);
    EXPECT_EQ(galaxy->shipStyles[0]->GetPrefix(), "");
    EXPECT_TRUE(log.Contains("Ship style Bare has no prefix."));
    EXPECT_TRUE(log.Contains("A ship style without a name is skipped."));
}

TEST_F(ShipStyleFixture, AddingAStyleOfAListedNameReplacesItWithoutRenumbering) {
    // The first A gets index 0 and B gets 1. The second A removes the first and goes to the end; B
    // keeps its 1 and the new A gets 1 as well. An index therefore does not tell two styles apart
    // after a replacement.
    for (const char* name : {"A", "B", "A"}) {
        CPropertyBucket properties;
        properties.AddProperty("Name", name);
        auto* style = new CShipStyle();
        style->ReadProperties(properties);
        AddShipStyleToGalaxy(*galaxy, style);
    }
    ASSERT_EQ(galaxy->shipStyles.size(), 2u);
    EXPECT_EQ(galaxy->shipStyles[0]->GetName(), "B");
    EXPECT_EQ(galaxy->shipStyles[0]->GetIndex(), 1);
    EXPECT_EQ(galaxy->shipStyles[1]->GetName(), "A");
    EXPECT_EQ(galaxy->shipStyles[1]->GetIndex(), 1);
    EXPECT_EQ(FindShipStyleInGalaxy(*galaxy, "A"), galaxy->shipStyles[1]);
    EXPECT_EQ(FindShipStyleInGalaxy(*galaxy, nullptr), nullptr);
}

TEST_F(ShipStyleFixture, TheSporeSlotFallsBackToTheTransport) {
    CPropertyBucket properties;
    properties.AddProperty("Name", "Late");
    properties.AddProperty("DisplayName", "Late Style");
    properties.AddProperty("AITransport1", "TransportTemplate1_t");
    properties.AddProperty("AISpore1", "SporeShipTemplate1_t");
    CShipStyle style;
    style.ReadProperties(properties);
    // The lookup during ReadProperties found nothing, but the names were kept in the slots.
    EXPECT_EQ(style.GetTemplate(ShipRole::Transport, 0), nullptr) << "templates not yet read";
    classShipTypes* transport = AddTemplate("TransportTemplate1_t", "Transport");
    // Looks the kept names up again. This has to follow the loading of the templates, or the slots
    // stay null.
    style.ResolveTemplates();
    EXPECT_EQ(style.GetTemplate(ShipRole::Transport, 0), transport);
    // The spore template was never filed, so its slot points to the transport, and the failed
    // lookup is not logged.
    EXPECT_EQ(style.GetTemplate(ShipRole::Spore, 0), transport);
    EXPECT_EQ(style.GetTemplateName(ShipRole::Spore), "SporeShipTemplate1_t") << "the slot keeps its own name";
    EXPECT_FALSE(log.Contains("Could not find template: 'SporeShipTemplate1_t'"));
    // Slots without a name are reported too, with empty quotes.
    EXPECT_TRUE(log.Contains("WARNING: Ship Style 'Late Style': Could not find template: ''"));

    std::string model;
    style.GetAIShipTemplateConfig(model, ShipRole::Spore, 0);
    EXPECT_EQ(model, "Transport");
    // The string still holds Transport from the call before, so this also shows that a failed
    // lookup clears it. SpaceMiner is 23, and 23 plus 3 is slot 26, one past the end.
    style.GetAIShipTemplateConfig(model, ShipRole::SpaceMiner, 3);
    EXPECT_EQ(model, "");
    EXPECT_TRUE(log.Contains("GetAIShipTemplateConfig.  Could not find template type 23 with index 3.  Ship style = "
                             "Late. prefix = ."));
    EXPECT_EQ(style.GetTemplate(23, 3), nullptr);
}

TEST_F(ShipStyleFixture, HiddenAndDeletedTemplatesAreNotChosen) {
    classShipTypes* gone = AddTemplate("FighterTemplate1_t", "Fighter");
    // Marked before the slot is set. The template is found by name but not linked, while the slot
    // remembers the name.
    gone->deleted = 1;
    CShipStyle style;
    style.SetTemplateByName(ShipRole::Fighter, 0, "FighterTemplate1_t");
    EXPECT_EQ(style.GetTemplate(ShipRole::Fighter, 0), nullptr);
    EXPECT_EQ(style.GetTemplateName(ShipRole::Fighter), "FighterTemplate1_t");
    // Setting by pointer takes the name from the template, even a deleted one; setting null
    // empties the name again.
    style.SetTemplate(ShipRole::Fighter, 1, gone);
    EXPECT_EQ(style.GetTemplateName(ShipRole::Fighter + 1), "FighterTemplate1_t");
    style.SetTemplate(ShipRole::Fighter, 1, nullptr);
    EXPECT_EQ(style.GetTemplateName(ShipRole::Fighter + 1), "");
    // Spore is slot 25, so variant 1 would be slot 26. The call is ignored and does not write past
    // the last slot.
    style.SetTemplateByName(ShipRole::Spore, 1, "Anything");
    EXPECT_EQ(style.GetTemplateName(26), "");
}

TEST_F(ShipStyleFixture, SavedImageRoundTripsAndOldImagesGainTheSporeSlot) {
    classShipTypes* transport = AddTemplate("TransportTemplate1_t", "Transport");
    CPropertyBucket properties;
    properties.AddProperty("Name", "Saved");
    properties.AddProperty("DisplayName", "Saved Style");
    properties.AddProperty("Prefix", "SV");
    properties.AddProperty("Hidden", "1");
    properties.AddProperty("AITransport1", "TransportTemplate1_t");
    // No template of this name exists. It must still come through saving and loading unchanged.
    properties.AddProperty("AIDefender1", "Nowhere_t");
    CShipStyle style;
    style.ReadProperties(properties);
    style.SetIndex(6);
    std::vector<uint8_t> image = Image(style);
    // The first byte is the low byte of the index on a little-endian machine, and 6 fits into it.
    EXPECT_EQ(image[0], 6);
    EXPECT_EQ(image.back(), 1) << "the hidden byte ends the image";

    CShipStyle loaded;
    uint32_t consumed = 0;
    EXPECT_TRUE(loaded.Load(image.data(), static_cast<uint32_t>(image.size()), &consumed, 72));
    EXPECT_EQ(consumed, image.size());
    EXPECT_EQ(loaded.GetIndex(), 6);
    EXPECT_EQ(loaded.GetName(), "Saved");
    EXPECT_EQ(loaded.GetDisplayName(), "Saved Style");
    EXPECT_EQ(loaded.GetPrefix(), "SV");
    EXPECT_TRUE(loaded.IsHidden());
    EXPECT_EQ(loaded.GetTemplate(ShipRole::Transport, 0), transport);
    EXPECT_EQ(loaded.GetTemplateName(ShipRole::Defender), "Nowhere_t");
    // Saving the loaded style must give the same bytes, which covers the fields not compared one
    // by one above.
    EXPECT_EQ(Image(loaded), image);

    // With 25 names the slots run from 0 to 24, so slot 25 for the spore ship is not in the image.
    std::vector<std::string> names(25);
    names[ShipRole::Transport] = "TransportTemplate1_t";
    std::vector<uint8_t> old = ImageWithNames(names);
    CShipStyle upgraded;
    upgraded.Load(old.data(), static_cast<uint32_t>(old.size()), &consumed, 60);
    EXPECT_EQ(consumed, old.size());
    EXPECT_EQ(upgraded.GetTemplate(ShipRole::Spore, 0), transport);
    // Here the slot takes over the transport's name too, whereas a style read from properties
    // keeps its own spore name.
    EXPECT_EQ(upgraded.GetTemplateName(ShipRole::Spore), "TransportTemplate1_t");

    // The 27th name has no slot. It must be read and dropped, or the hidden byte behind it would
    // be taken from the wrong position.
    names.assign(27, "");
    names[26] = "Extra";
    std::vector<uint8_t> longer = ImageWithNames(names);
    CShipStyle extra;
    extra.Load(longer.data(), static_cast<uint32_t>(longer.size()), &consumed, 72);
    EXPECT_EQ(consumed, longer.size());
    EXPECT_TRUE(extra.IsHidden());
    EXPECT_FALSE(log.Contains("Saved game does not support Spore ship templates"));

    // Neither a spore slot nor a transport to stand in for it, which is the case that is logged.
    std::vector<uint8_t> noTransport = ImageWithNames(std::vector<std::string>(25));
    CShipStyle lacking;
    lacking.Load(noTransport.data(), static_cast<uint32_t>(noTransport.size()), &consumed, 60);
    EXPECT_TRUE(log.Contains("Saved game does not support Spore ship templates.  Could not find suitable Transport "
                             "as substitute."));
}

TEST_F(ShipStyleFixture, AWrittenStyleFileReadsBackWithoutItsModuleStyle) {
    AddTemplate("ColonyShipTemplate1_t", "ColonyShip");
    CPropertyBucket properties;
    properties.AddProperty("Name", "Written");
    properties.AddProperty("DisplayName", "Written Style");
    properties.AddProperty("Prefix", "WR");
    properties.AddProperty("Hidden", "1");
    properties.AddProperty("ModuleStyle", "1");
    properties.AddProperty("AIColonyShip1", "ColonyShipTemplate1_t");
    // No such template is filed; the file is written from the slot names, so the entry appears in
    // it all the same.
    properties.AddProperty("AISurvey1", "SurveyTemplate1_t");
    CShipStyle style;
    style.ReadProperties(properties);
    ASSERT_EQ(style.WriteXmlFile(folder.File("Written.xml").c_str()), 0);

    pugi::xml_document document;
    ASSERT_TRUE(LoadXmlFile(document, folder.File("Written.xml").c_str(), XmlParseOption::RuleFiles));
    std::vector<std::string> order;
    for (pugi::xml_node child : document.child("XR2ShipStyles").child("ShipStyle").children()) {
        order.emplace_back(child.name());
    }
    // The elements come out sorted by name. Empty slots and ModuleStyle are not written, so
    // ModuleStyle reads back as 0.
    EXPECT_EQ(order,
              (std::vector<std::string>{"AIColonyShip1", "AISurvey1", "DisplayName", "Hidden", "Name", "Prefix"}));
    ReadShipStyleFile(document);
    // The written style was a local object and never joined the galaxy, so the one entry is the
    // style read from the file.
    ASSERT_EQ(galaxy->shipStyles.size(), 1u);
    const CShipStyle& read = *galaxy->shipStyles[0];
    EXPECT_EQ(read.GetName(), "Written");
    EXPECT_EQ(read.GetDisplayName(), "Written Style");
    EXPECT_EQ(read.GetPrefix(), "WR");
    EXPECT_TRUE(read.IsHidden());
    EXPECT_EQ(read.GetModuleStyle(), 0);
    for (int32_t slot = 0; slot < kShipStyleSlotCount; ++slot) {
        EXPECT_EQ(read.GetTemplateName(slot), style.GetTemplateName(slot)) << slot;
    }
    // The folder does not exist, and the writer reports this by its return value.
    EXPECT_EQ(style.WriteXmlFile(folder.File("missing/Written.xml").c_str()), kXmlWriteFailed);
}
