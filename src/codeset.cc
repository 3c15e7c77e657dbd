// The lead bytes of the double-byte codesets a POSIX locale may name:
// Shift_JIS, GBK and GB18030, Big5, UHC and Johab. EUC codesets and UTF-8
// have no trail byte among the ASCII letters, so they need none.

#include "codeset.h"

#include <initializer_list>
#include <span>
#include <string_view>

namespace {

constexpr byte_range shift_jis[] = {{0x81, 0x9f}, {0xe0, 0xfc}};
constexpr byte_range johab[] = {{0x84, 0xd3}, {0xd8, 0xde}, {0xe0, 0xf9}};

// Each codeset's names by their letters and digits, in upper case: glibc's, and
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
} locales_without_codeset[] = {
	{"zh_TW", high_half_leads},
	{"zh_HK", high_half_leads},
};

// The rest of `entry` after `prefix`, else null; read only as far as it
// differs from the prefix.
const char *strip_prefix(const char *entry, const char *prefix)
{
	for (; *prefix != '\0'; entry++, prefix++)
		if (*entry != *prefix)
			return nullptr;
	return entry;
}

// The locale that selects characters: the first non-empty of LC_ALL,
// LC_CTYPE and LANG, each from the first entry of its name, as getenv would
// find it. One pass over the environment, and the names read as a tree
// ("L", then "C_" and "ALL=" or "CTYPE=", or "ANG="), so that an entry
// costs a byte or two unless it begins like one: none is measured whole.
std::string_view ctype_locale(const char *const *environment)
{
	const char *lc_all = nullptr, *lc_ctype = nullptr, *lang = nullptr;
	for (; *environment; environment++) {
		const char *rest = strip_prefix(*environment, "L"), *value;
		if (!rest)
			continue;
		if (const char *lc = strip_prefix(rest, "C_")) {
			if ((value = strip_prefix(lc, "ALL=")) && !lc_all)
				lc_all = value;
			else if ((value = strip_prefix(lc, "CTYPE=")) && !lc_ctype)
				lc_ctype = value;
		} else if ((value = strip_prefix(rest, "ANG=")) && !lang) {
			lang = value;
		}
	}
	for (const char *value : {lc_all, lc_ctype, lang})
		if (value && *value != '\0')
			return value;
	return {};
}

// `text` up to a modifier's '@'.
std::string_view before_modifier(std::string_view text)
{
	size_t at = text.find('@');
	return at == text.npos ? text : std::string_view(text.data(), at);
}

// `c` as glibc compares codeset names: a letter in upper case, a digit as
// it is; anything else 0, which the comparison passes over.
constexpr char codeset_name_char(char c)
{
	if (c >= 'a' && c <= 'z')
		return static_cast<char>(c - ('a' - 'A'));
	if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
		return c;
	return 0;
}

// Whether `given` is the codeset `name` as glibc compares codesets: its
// letters and digits alone, in any case.
bool same_codeset_name(std::string_view given, std::string_view name)
{
	size_t n = 0;
	for (char c : given) {
		char u = codeset_name_char(c);
		if (u == 0)
			continue;
		if (n == name.size() || u != name[n])
			return false;
		n++;
	}
	return n == name.size();
}

} // namespace

lead_bytes codeset_lead_bytes(const char *const *environment)
{
	if (!environment)
		return {};
	// The codeset is named only by a '.' before any modifier.
	std::string_view locale = before_modifier(ctype_locale(environment));
	size_t dot = locale.find('.');
	if (dot == locale.npos) {
		for (const auto &c : locales_without_codeset)
			if (c.name == locale)
				return c.leads;
		return {};
	}
	locale.remove_prefix(dot + 1);
	for (const auto &c : codesets)
		for (std::string_view name : c.names)
			if (same_codeset_name(locale, name))
				return c.leads;
	return {};
}
