-- The codes of one code type. Most codes are numbers kept as text, so the
-- shorter code comes first: 2 before 10.
PARAMETERS KODTIP 8;
SELECT KODERT, KODENEV
FROM KODSZOT
WHERE KODTIP = :KODTIP
ORDER BY LENGTH(KODERT), KODERT;
