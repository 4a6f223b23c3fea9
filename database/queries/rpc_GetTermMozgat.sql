-- Every work registration with the day, the employee, the ticket, the product
-- element and the pieces made.
@sqlite
SELECT M.TERMMID,
       COALESCE(REPLACE(M.MIKOR, '-', '.'), '') || ' ' || COALESCE(D.NEV, '')
       || ' - ' || CAST(M.TERMJEGYID AS VARCHAR(10)) || '. jegy, '
       || COALESCE(T.NEV, '') || ', ' || CAST(COALESCE(M.MENNY, 0) AS VARCHAR(10)) || ' db' AS NEV
FROM TERMMOZG M
LEFT JOIN DOLGOZO D ON D.DOLGID = M.DOLGID
LEFT JOIN TERMTETEL T ON T.TERMTID = M.TERMTID
ORDER BY M.MIKOR DESC, M.TERMMID DESC;
@postgresql
SELECT M.TERMMID,
       COALESCE(to_char(M.MIKOR, 'YYYY.MM.DD'), '') || ' ' || COALESCE(D.NEV, '')
       || ' - ' || CAST(M.TERMJEGYID AS VARCHAR(10)) || '. jegy, '
       || COALESCE(T.NEV, '') || ', ' || CAST(COALESCE(M.MENNY, 0) AS VARCHAR(10)) || ' db' AS NEV
FROM TERMMOZG M
LEFT JOIN DOLGOZO D ON D.DOLGID = M.DOLGID
LEFT JOIN TERMTETEL T ON T.TERMTID = M.TERMTID
ORDER BY M.MIKOR DESC NULLS LAST, M.TERMMID DESC;
@both
