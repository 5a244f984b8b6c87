# cmake -P: writes the page's service worker, TEMPLATE to OUTPUT, with the
# page's FILES (names in FOLDER, split by commas) and a version drawn from their
# contents: the first 16 digits of the SHA-256 of their SHA-256s in order.
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(names "")
foreach(name IN LISTS FILES)
  file(SHA256 "${FOLDER}/${name}" hash)
  string(APPEND hashes "${hash}\n")
  list(APPEND names "'${name}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 ZIFFERON_PAGE_VERSION)
list(JOIN names ", " ZIFFERON_PAGE_FILES)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
