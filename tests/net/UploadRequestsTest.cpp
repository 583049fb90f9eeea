// The upload script's requests byte for byte, and the values computed for log-in and CHPASS.
#include "net/UploadRequests.h"
#include "net/Letters.h"
#include "net/Md5Context.h"
#include "net/RightsPassword.h"
#include "net/TDES.h"
#include "platform/core/ProfileFile.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

UploadRequestFields Fields(std::string user, std::string pass, std::string base) {
    return {"/cgi-bin/cgi-tavo/", std::move(user), std::move(pass), std::move(base)};
}

TEST(UploadRequests, TextActionsByteForByte) {
    EXPECT_EQ(
        RequestText(ComposeTextAction(Fields("alice", "no init", "xxxx"), "AUTHINI", "dummy")),
        "POST /cgi-bin/cgi-tavo/tavoup.cgi HTTP/1.0\r\n"
        "Content-type: text/plain\r\n"
        "Content-length:58\r\n" // 21 + 5 + 7 + 4 + 21
        "\r\n"
        "user=alice\r\n"
        "pass=no init\r\n"
        "base=xxxx\r\n"
        "actn=AUTHINI\r\n"
        "dummy\r\n");

    RequestLines rights =
        ComposeTextAction(Fields("ann", "zorb!", "dummy"), "GETMYRIGHTS", "DUMMY");
    EXPECT_EQ(rights[2], "Content-length:" + std::to_string(21 + 3 + 5 + 5 + 25));

    std::string answer(32, 'A');
    RequestLines del =
        ComposeTextAction(Fields("ann", answer, "/corsi/storia/"), "DEL", "ten_chars_");
    EXPECT_EQ(del[2], "Content-length:" + std::to_string(21 + 3 + 32 + 14 + 22));
    EXPECT_EQ(del.back(), "ten_chars_");

    RequestLines chpass = ComposeTextAction(Fields("ann", answer, "dummy"), "CHPASS", answer);
    EXPECT_EQ(chpass[2], "Content-length:" + std::to_string(21 + 3 + 32 + 5 + 47));
}

TEST(UploadRequests, PutHeadCountsTheDataItIsFollowedBy) {
    std::string answer(32, 'B');
    RequestLines empty = ComposePutHead(Fields("ann", answer, "/corsi/"), "a.kvx", 0);
    EXPECT_EQ(RequestText(empty), "POST /cgi-bin/cgi-tavo/tavoup.cgi HTTP/1.0\r\n"
                                  "Content-type: application/octet-stream\r\n"
                                  "Content-encoding: binary\r\n"
                                  "Content-length:" +
                                      std::to_string(21 + 3 + 32 + 7 + 5 + 15) +
                                      "\r\n"
                                      "\r\n"
                                      "user=ann\r\n"
                                      "pass=" +
                                      answer +
                                      "\r\n"
                                      "base=/corsi/\r\n"
                                      "actn=PUT\r\n"
                                      "a.kvx\r\n"
                                      "0\r\n");
    RequestLines big = ComposePutHead(Fields("ann", answer, "/corsi/"), "a.kvx", 123456);
    EXPECT_EQ(big[3], "Content-length:" + std::to_string(21 + 3 + 32 + 7 + 5 + 6 + 14 + 123456));
    EXPECT_EQ(big.back(), "123456");
}

TEST(UploadRequests, NoValueCanSplitTheRequest) {
    const std::string unsafe[] = {"a\rb", "a\nb", "a\r\nactn=DEL", std::string("a\0b", 3)};
    for (const std::string& text : unsafe) {
        EXPECT_THROW(ComposeTextAction(Fields(text, "p", "b"), "DEL", "x"), EUnsafeRequestText);
        EXPECT_THROW(ComposeTextAction(Fields("u", "p", text), "DEL", "x"), EUnsafeRequestText);
        EXPECT_THROW(ComposeTextAction(Fields("u", "p", "b"), "DEL", text), EUnsafeRequestText);
        EXPECT_THROW(ComposePutHead(Fields("u", "p", "b"), text, 1), EUnsafeRequestText);
        UploadRequestFields folder = Fields("u", "p", "b");
        folder.scriptFolder = "/cgi" + text + "/";
        EXPECT_THROW(ComposeTextAction(folder, "DEL", "x"), EUnsafeRequestText);
    }
    // A blank is harmless in a body line, but would end the path of the request line.
    UploadRequestFields blank = Fields("u", "p", "/my folder/");
    blank.scriptFolder = "/cgi bin/";
    RequestLines lines = ComposeTextAction(blank, "DEL", "my file.kvx");
    EXPECT_EQ(lines[0], "POST /cgi%20bin/tavoup.cgi HTTP/1.0");
    EXPECT_EQ(lines[6], "base=/my folder/");
    EXPECT_EQ(lines.back(), "my file.kvx");
}

TEST(UploadRequests, LogInAnswerIsTheDigestOfChallengeAndPasswordAsLetters) {
    EXPECT_EQ(HashToLetters("abc"), DigestToLetters(Md5Context::Digest("abc")));
    EXPECT_EQ(HashToLetters("1a2b3c"
                            "segreto"),
              DigestToLetters(Md5Context::Digest("1a2b3csegreto")));
    // Fixed values, computed apart from our code: the low half of each byte comes first.
    EXPECT_EQ(HashToLetters("abc"), "AJBAAFIJMDCNPEALGNGJPDNHICBOPHCH");
    EXPECT_EQ(HashToLetters("1a2b3csegreto"), "CHFIFLBDAENIFKJPPKANMMFDKBLILNGD");
    // The digest takes at most 255 characters.
    EXPECT_EQ(HashToLetters(std::string(300, 'x')), HashToLetters(std::string(255, 'x')));
}

// Deciphers the 32 letters with the key the server derives from the old password.
std::string DecipherNewPassword(const std::string& letters, const std::string& oldPassword) {
    Md5Digest digest = Md5Context::Digest(oldPassword);
    std::string key(reinterpret_cast<const char*>(digest.data()), 8);
    for (char& c : key)
        if (c == '\0') c = '\x01';
    TDES des;
    des.SetKey(key);
    des.InputType = TSourceType::SourceString;
    des.InputString.assign("");
    des.Encipher(false);
    for (size_t i = 0; i < 16; ++i)
        des.DataBuffer[i] = uint8_t((letters[2 * i] - 'A') | (letters[2 * i + 1] - 'A') << 4);
    uint8_t plain[16];
    des.InputLength = 16;
    des.OutputArray = plain;
    des.DecipherData();
    return std::string(reinterpret_cast<char*>(plain), 16);
}

TEST(UploadRequests, NewPasswordIsPaddedWithCarriageReturnsAndEnciphered) {
    std::string five = EncipherNewPassword("nuova", "vecchia");
    ASSERT_EQ(five.size(), 32u);
    EXPECT_EQ(DecipherNewPassword(five, "vecchia"), "nuova" + std::string(11, '\r'));
    std::string sixteen = EncipherNewPassword("sedicicaratteri!", "vecchia");
    EXPECT_EQ(DecipherNewPassword(sixteen, "vecchia"), "sedicicaratteri!");
    EXPECT_NE(DecipherNewPassword(five, "altra"), "nuova" + std::string(11, '\r'));

    // Cipher text computed apart from our code. The key of "vecchia10" holds a zero byte in
    // its first 8 (45 31 00 6f ...), which becomes 01.
    EXPECT_EQ(five, "IJLJKPPEHONPNOIHEKACFPIBGKHFOMIM");
    EXPECT_EQ(EncipherNewPassword("nuova", "vecchia10"), "FGMHDJAKIBMDNDJIPCILFHNFFBFOCEMF");
    EXPECT_EQ(EncipherNewPassword("sedicicaratteri!", "vecchia10"),
              "OIAEKDGLJIMEHGFABJINNCEOLEIOHDGH");
}

TEST(UploadRequests, TheRightsPasswordIsASettingWithTheOldValueAsDefault) {
    ProfileFile ini;
    EXPECT_EQ(RightsRequestPassword(ini), "zorb!");
    ini.Parse("[rete]\r\nRightsRequestPassword=altra!\r\n");
    EXPECT_EQ(RightsRequestPassword(ini), "altra!");
}

} // namespace
} // namespace tavo
