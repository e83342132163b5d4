# Writes the service worker OUTPUT from INPUT with @SITE_VERSION@ the digest of the
# site's FILES (a ;-list), so that every change of the site is a new version of it.
set(digests "")
foreach(file IN LISTS FILES)
    file(SHA256 "${file}" digest)
    string(APPEND digests "${digest}")
endforeach()
string(SHA256 SITE_VERSION "${digests}")
string(SUBSTRING "${SITE_VERSION}" 0 16 SITE_VERSION)
configure_file("${INPUT}" "${OUTPUT}" @ONLY)
