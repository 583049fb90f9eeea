// Form variables quoted in texts, the elements a button sends, and the texts a form is
// shown and sent as.
#include "app/logic/FormSubmission.h"

#include "document/Records.h"
#include "net/PageCalls.h"

#include <gtest/gtest.h>

#include <string>

namespace tavo {
namespace {

TEST(ExpandFormVariables, QuotedNamesGiveTheirValues) {
    const FormVariableList vars = {{"citta", "Roma"}, {"Nome", "Anna"}, {"nome", "Bruno"}};
    struct Case {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"dove=\"citta\"", "dove=Roma"},
        {"\"NOME\" e \"nome\"", "Anna e Anna"}, // the first of the name, regardless of case
        {"x\"ignoto\"y", "xy"},
        {"a\"\"b", "a\"b"},
        {"a \"citta", "a \"citta"},
        {"", ""},
        {"senza virgolette", "senza virgolette"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandFormVariables(c.text, vars), c.expanded) << c.text;

    // The output stays below its block: a value that would pass it stops the expansion.
    const FormVariableList big = {{"v", std::string(FormBlockSize - 10, 'x')}};
    EXPECT_EQ(ExpandFormVariables("0123456789\"v\"", big), "0123456789");
}

TEST(FormElements, AButtonSendsOnlyTheElementsOfItsOwnForm) {
    auto tag = [](uint8_t kind, uint32_t index) {
        return MakeObjectTag(MakeObjectRef(kind, index));
    };
    const ObjectRef pressed = MakeObjectRef(bottoneCGI, 1);
    const std::string page = tag(inizioForm, 0) + "a" + tag(inputStat, 0) + tag(bottoneCGI, 0) +
                             tag(inizioForm, 1) + tag(inputStat, 1) + "b" + tag(inputDin, 2) +
                             tag(bottoneCGI, 2) + tag(bottoneCGI, 1) + tag(inizioForm, 2) +
                             tag(inputStat, 3);
    const FormElements form = CollectFormElements(page.c_str(), pressed);
    EXPECT_EQ(form.formStart, 1);
    EXPECT_FALSE(form.elementWithoutStart);
    EXPECT_EQ(form.elements, (std::vector<ObjectRef>{MakeObjectRef(inputStat, 1),
                                                     MakeObjectRef(inputDin, 2), pressed}));

    // A field before any form start stops the submission; a button before one sends nothing.
    EXPECT_TRUE(CollectFormElements((tag(inputStat, 0) + tag(inizioForm, 0)).c_str(), pressed)
                    .elementWithoutStart);
    EXPECT_EQ(
        CollectFormElements((tag(bottoneCGI, 1) + tag(inizioForm, 0)).c_str(), pressed).formStart,
        -1);
}

TEST(FormTexts, PairsAreShownWithPasswordsMaskedAndSentWithValueLineEndsKept) {
    const FormVariableList vars = {
        {"nota", "riga uno\r\nriga due"}, {"pw", "segreta", true}, {"x", "1"}};
    EXPECT_EQ(FormPairsText(vars), "nota=riga uno\r\nriga due\r\npw=*******\r\nx=1\r\n");

    const std::string sent = FormSendData(vars, false);
    std::string encoded;
    UrlEncode(sent, encoded);
    EXPECT_EQ(encoded, "nota=riga+uno%0D%0Ariga+due&pw=segreta&x=1&");
    std::string shown;
    UrlEncode(FormSendData(vars, true), shown);
    EXPECT_EQ(shown, "nota=riga+uno%0D%0Ariga+due&pw=*******&x=1&");

    // The pairs text stops short of its block.
    const FormVariableList big = {{"a", std::string(FormBlockSize - 8, 'x')}, {"b", "12345"}};
    EXPECT_LT(FormPairsText(big).size(), FormBlockSize);
}

} // namespace
} // namespace tavo
