-- The open tickets the work program proposal orders: those the daily work
-- program's filters select (include/TermJegySzuro) that are not in the
-- program yet and still have work to do (an element of fewer good pieces
-- registered than the ticket undertakes, or no element at all), with their
-- deadline and the colour of their paint. The few candidates are picked
-- first (materialised: the server then plans the work checks for them, not
-- for every ticket); their registrations are found by the ticket (the
-- element's "+ 0" keeps the embedded engine from reading every registration
-- of the element instead).
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, FIZET 8, SZAMLAZ 8, AKTEV 8, HONAP 8;
WITH O AS MATERIALIZED (
  SELECT J.TERMJEGYID, J.UGYFID, J.TERMID, J.ANYAGKID, J.HATARIDO, J.MENNY
  FROM TERMJEGY J
  WHERE COALESCE(J.SORSZAM, 0) = 0
    AND
@include TermJegySzuro
)
SELECT O.TERMJEGYID, O.HATARIDO, O.ANYAGKID, A.RAL, A.TIPUS, U.NEV AS UGYFNEV, T.NEV AS TERMNEV, O.MENNY
FROM O
JOIN UGYFEL U ON U.UGYFID = O.UGYFID
JOIN TERMEK T ON T.TERMID = O.TERMID
LEFT JOIN ANYAGKESZL A ON A.ANYAGKID = O.ANYAGKID
WHERE NOT EXISTS (SELECT 1 FROM TERMTETEL E WHERE E.TERMID = O.TERMID)
   OR EXISTS (SELECT 1 FROM TERMTETEL E
              WHERE E.TERMID = O.TERMID
                AND COALESCE(O.MENNY, 0) * COALESCE(E.DB, 0)
                    > COALESCE((SELECT SUM(COALESCE(M.MENNY, 0) - COALESCE(M.SELEJT, 0)) FROM TERMMOZG M
                                WHERE M.TERMJEGYID = O.TERMJEGYID AND M.TERMTID + 0 = E.TERMTID), 0))
ORDER BY O.HATARIDO, O.TERMJEGYID;
