// The lead bytes of the double-byte codesets a POSIX locale may name:
// Shift_JIS, GBK and GB18030, Big5, UHC and Johab. EUC codesets and UTF-8
// have no trail byte among the ASCII letters, so they need none.

#include "codeset.h"

#include <string_view>

#include "match.h"

namespace {

constexpr byte_range shift_jis[] = {{0x81, 0x9f}, {0xe0, 0xfc}};
// GB18030's four-byte characters are two such pairs.
constexpr byte_range high_half[] = {{0x81, 0xfe}};
constexpr byte_range johab[] = {{0x84, 0xd3}, {0xd8, 0xde}, {0xe0, 0xf9}};

// Codeset names without '-' and '_', in upper case.
constexpr struct {
	std::string_view name;
	lead_bytes leads;
} codesets[] = {
	{"SJIS", shift_jis},       {"SHIFTJIS", shift_jis}, {"CP932", shift_jis},
	{"WINDOWS31J", shift_jis}, {"GBK", high_half},      {"CP936", high_half},
	{"GB18030", high_half},    {"BIG5", high_half},     {"BIG5HKSCS", high_half},
	{"CP950", high_half},      {"CP949", high_half},    {"UHC", high_half},
	{"JOHAB", johab},
};

// The value of `name` in the environment; empty where it is unset.
std::string_view value_of(const char *const *environment, std::string_view name)
{
	for (; *environment; environment++) {
		std::string_view entry = *environment;
		// Compared in place: starts_with would bring in substr's check,
		// whose exception no freestanding build can throw.
		if (entry.size() > name.size() && entry[name.size()] == '=' &&
		    std::string_view(entry.data(), name.size()) == name) {
			entry.remove_prefix(name.size() + 1);
			return entry;
		}
	}
	return {};
}

} // namespace

lead_bytes codeset_lead_bytes(const char *const *environment)
{
	std::string_view locale;
	for (std::string_view name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
		locale = value_of(environment, name);
		if (!locale.empty())
			break;
	}
	size_t dot = locale.find('.');
	if (dot == locale.npos)
		return {};
	locale.remove_prefix(dot + 1);

	// The codeset, folded as it is compared: one longer than any name
	// matches none.
	char folded[12];
	size_t n = 0;
	for (char c : locale) {
		if (c == '@')
			break;
		if (c == '-' || c == '_')
			continue;
		if (n == sizeof folded)
			return {};
		folded[n++] = static_cast<char>(fold_upper(static_cast<unsigned char>(c)));
	}
	for (const auto &c : codesets)
		if (c.name == std::string_view(folded, n))
			return c.leads;
	return {};
}
