-- The open tickets the work program proposal orders: those the daily work
-- program's filters select (include/TermJegySzuro) that are not in the
-- program yet and still have work to do (an element of fewer good pieces
-- registered than the ticket undertakes, or no element at all), with their
-- deadline and the colour of their paint.
PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, FIZET 8, SZAMLAZ 8, AKTEV 8, HONAP 8;
SELECT J.TERMJEGYID, J.HATARIDO, J.ANYAGKID, A.RAL, A.TIPUS, U.NEV AS UGYFNEV, T.NEV AS TERMNEV, J.MENNY
FROM TERMJEGY J
JOIN UGYFEL U ON U.UGYFID = J.UGYFID
JOIN TERMEK T ON T.TERMID = J.TERMID
LEFT JOIN ANYAGKESZL A ON A.ANYAGKID = J.ANYAGKID
WHERE COALESCE(J.SORSZAM, 0) = 0
  AND (NOT EXISTS (SELECT 1 FROM TERMTETEL E WHERE E.TERMID = J.TERMID)
       OR EXISTS (SELECT 1 FROM TERMTETEL E
                  WHERE E.TERMID = J.TERMID
                    AND COALESCE(J.MENNY, 0) * COALESCE(E.DB, 0)
                        > COALESCE((SELECT SUM(COALESCE(M.MENNY, 0) - COALESCE(M.SELEJT, 0)) FROM TERMMOZG M
                                    WHERE M.TERMJEGYID = J.TERMJEGYID AND M.TERMTID = E.TERMTID), 0)))
  AND
@include TermJegySzuro
ORDER BY J.HATARIDO, J.TERMJEGYID;
