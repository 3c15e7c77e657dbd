// The lead bytes of the double-byte codesets a POSIX locale may name:
// Shift_JIS, GBK and GB18030, Big5, UHC and Johab. EUC codesets and UTF-8
// have no trail byte among the ASCII letters, so they need none.

#include "codeset.h"

#include <span>
#include <string_view>

#include "match.h"

namespace {

constexpr byte_range shift_jis[] = {{0x81, 0x9f}, {0xe0, 0xfc}};
constexpr byte_range johab[] = {{0x84, 0xd3}, {0xd8, 0xde}, {0xe0, 0xf9}};

// Each codeset's names without '-' and '_', in upper case: glibc's, and
// Solaris's PCK and BIG5HK. Shift_JIS, Windows-31J and Shift_JISX0213:
constexpr std::string_view shift_jis_names[] = {
	"SJIS",       "SHIFTJIS", "MSKANJI",  "CSSHIFTJIS", "PCK",          "CP932",
	"WINDOWS31J", "MS932",    "SJISOPEN", "SJISWIN",    "CSWINDOWS31J", "SHIFTJISX0213"};
// GBK, GB18030, Big5, Big5-HKSCS and UHC:
constexpr std::string_view high_half_names[] = {"GBK",     "CP936",   "MS936",     "WINDOWS936",
						"GB13000", "GB18030", "BIG5",      "BIGFIVE",
						"CNBIG5",  "CP950",   "BIG5HKSCS", "BIG5HK",
						"UHC",     "CP949",   "MSCP949",   "OSF100203B5"};
constexpr std::string_view johab_names[] = {"JOHAB", "CP1361", "MSCP1361"};

constexpr struct {
	std::span<const std::string_view> names;
	lead_bytes leads;
} codesets[] = {
	{shift_jis_names, shift_jis},
	{high_half_names, high_half_leads},
	{johab_names, johab},
};

// Locales named without a codeset, and the codeset glibc gives each: Big5
// and Big5-HKSCS. Its other such Chinese, Japanese and Korean ones are EUC.
constexpr struct {
	std::string_view name;
	lead_bytes leads;
} codeset_free[] = {
	{"zh_TW", high_half_leads},
	{"zh_HK", high_half_leads},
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

// `text` up to a modifier's '@'.
std::string_view before_modifier(std::string_view text)
{
	size_t at = text.find('@');
	return at == text.npos ? text : std::string_view(text.data(), at);
}

// Whether `given` is `name` in any case, with any '-' and '_' in it.
bool spells(std::string_view given, std::string_view name)
{
	size_t n = 0;
	for (char c : given) {
		if (c == '-' || c == '_')
			continue;
		if (n == name.size() || fold_upper(static_cast<unsigned char>(c)) != name[n])
			return false;
		n++;
	}
	return n == name.size();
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
	if (dot == locale.npos) {
		for (const auto &c : codeset_free)
			if (c.name == before_modifier(locale))
				return c.leads;
		return {};
	}
	locale.remove_prefix(dot + 1);
	std::string_view codeset = before_modifier(locale);
	for (const auto &c : codesets)
		for (std::string_view name : c.names)
			if (spells(codeset, name))
				return c.leads;
	return {};
}
