// Object references, object tags and the name look-up within a kind.
#include "document/ObjectRef.h"

#include "document/ObjectStore.h"

namespace tavo {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

std::string ObjectName(uint8_t kind, int32_t index) {
    switch (kind) {
    case testoHtml: return ObjectStore.Page(index).Title.str();
    case internetLink: return ObjectStore.Url(index).Url.str();
    case zipLink:
    case genLink: return ObjectStore.FileLink(kind, index).FileName.str();
    case keyword: return ObjectStore.Keyword(index).Keyword.str();
    case immagine:
    case mappaClic: return ObjectStore.Image(kind, index).Alias.str();
    case programma: return ObjectStore.Program(index).Description.str();
    case tabellaHtml: return ObjectStore.Table(index).Name.str();
    case mappaFrame: return ObjectStore.Multitext(index).Name.str();
    case formato: return ObjectStore.TextFormat(index).Name.str();
    default: return {};
    }
}

namespace {

bool HasNameField(uint8_t kind) { return kind <= mappaFrame || kind == formato; }

} // namespace

void EncodeObjectRef(char* buffer, ObjectRef ref) {
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 8; ++i) buffer[i] = digits[(ref >> (28 - 4 * i)) & 0xF];
}

std::string MakeObjectTag(ObjectRef ref) {
    std::string tag = "<$00000000>";
    EncodeObjectRef(tag.data() + 2, ref);
    return tag;
}

ObjectRef DecodeObjectRef(const char* text, int32_t& index, uint8_t& kind) {
    if (*text == '$') ++text;
    uint32_t value = 0;
    for (int i = 0; i < 8; ++i) value = value * 16 + static_cast<uint32_t>(HexValue(text[i]));
    index = static_cast<int32_t>(value & 0xFFFFFF);
    kind = static_cast<uint8_t>(value >> 24);
    return value;
}

int CopyToCharUpper(const char* source, char* dest, char stop, size_t destCapacity) {
    int n = 0;
    if (*source == '\0') return 0;
    for (;;) {
        char c = source[n];
        if (static_cast<size_t>(n) < destCapacity) dest[n] = UpperAscii(c);
        ++n;
        if (c == stop || source[n] == '\0') return n;
    }
}

int CountToChar(const char* text, char stop) {
    int n = 0;
    if (*text == '\0') return 0;
    for (;;) {
        char c = text[n++];
        if (c == stop || text[n] == '\0') return n;
    }
}

int32_t FindObjectByName(std::string& name, size_t maxLength, uint8_t kind) {
    for (char& c : name)
        if (c == '$' || c == '&' || c == '<' || c == '>') c = '-';
    return FindNamedObject(name, maxLength, kind);
}

int32_t FindNamedObject(std::string& name, size_t maxLength, uint8_t kind) {
    if (!HasNameField(kind) || !ObjectStore.HasArrays()) return -1;
    const int count = ObjectStore.Count(kind);
    auto taken = [&](const std::string& n) {
        for (int32_t i = 0; i < count; ++i)
            if (ObjectName(kind, i) == n) return i;
        return -1;
    };
    const int32_t found = taken(name);
    if (found < 0) return -1;
    // The record count alone repeats once a record has been freed and named
    // again: the first number from it on that no object of the kind uses. Of
    // count + 1 numbers one is always free.
    for (int number = count;; ++number) {
        std::string candidate = "Oggetto " + std::to_string(kind) + ":" + std::to_string(number);
        if (taken(candidate) >= 0) continue;
        name = std::move(candidate);
        break;
    }
    if (name.size() > maxLength) name.resize(maxLength);
    return found;
}

std::string ObjectListName(uint8_t kind, int32_t index) {
    if (!HasNameField(kind) || !ObjectStore.HasArrays() || !ObjectStore.Has(kind, index)) return {};
    std::string name = ObjectName(kind, index);
    return name.substr(0, name.find('\0'));
}

} // namespace tavo
